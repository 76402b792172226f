// Forced in ahead of every header when the POSIX sources are compiled as
// macOS would see them (.ci/steps/36-other-systems.sh). Linux's own headers
// come first; then what macOS lacks is taken away, so that using it stops
// the build, and what only macOS has is declared, so that its branches
// compile. The values given are stand-ins, not macOS's: this shows which
// names the sources use, never that they behave there.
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

// Signals: SIGPOLL is there only in strict POSIX mode; no power signal, no
// stack fault, no real-time signals.
#undef SIGPOLL
#undef SIGPWR
#undef SIGSTKFLT
#undef SIGRTMIN
#undef SIGRTMAX
// Calls and flags of Linux (and glibc) that macOS does not have. A macro
// taken away stays open to #ifdef; a function poisoned is an error wherever
// it is named.
#undef O_PATH
#undef O_TMPFILE
#pragma GCC poison pipe2 dup3 ppoll accept4 getauxval clock_nanosleep sigtimedwait sigwaitinfo
#pragma GCC poison pidfd_open memfd_create execvpe mempcpy strchrnul get_current_dir_name
#pragma GCC poison program_invocation_name program_invocation_short_name secure_getenv

// What macOS has that Linux does not: the delayed suspend and status keys,
// the emulator trap signal.
#define VDSUSP 17
#define VSTATUS 18
#define SIGEMT 16
