// Forced in ahead of every header when the POSIX sources are compiled as
// FreeBSD would see them (.ci/steps/36-other-systems.sh). Linux's own
// headers come first; then what FreeBSD lacks is taken away, so that using
// it stops the build, and what only FreeBSD has is declared, so that its
// branches compile. The values given are stand-ins, not FreeBSD's: this
// shows which names the sources use, never that they behave there.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

// Signals: no SIGPOLL, no power signal, no stack fault.
#undef SIGPOLL
#undef SIGPWR
#undef SIGSTKFLT
// Calls and flags of Linux (and glibc) that FreeBSD does not have. A macro
// taken away stays open to #ifdef; a function poisoned is an error wherever
// it is named.
#undef O_TMPFILE
#pragma GCC poison getauxval pidfd_open get_current_dir_name program_invocation_name program_invocation_short_name

// What FreeBSD has that Linux does not: the delayed suspend and status
// keys, the emulator trap signal.
#define VDSUSP 17
#define VSTATUS 18
#define SIGEMT 16
