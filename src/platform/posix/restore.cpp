#include "platform/posix/restore.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/ansi/sequences.h"

namespace liguang::platform {
namespace {

// How long a restore waits for a terminal that does not read, before what
// still waits for it is thrown away.
constexpr int restore_wait_ms = 100;
// The bytes on the wake pipe: which signal woke the game.
constexpr char woken_by_window = 'w';
constexpr char woken_by_child = 'k';
constexpr char woken_by_continue = 'c';

// The signals whose default action ends the program: each restores the
// terminal first. SIGPIPE is not among them: it is ignored. SIGPOLL and
// SIGPWR are Linux's (macOS has SIGPOLL only in strict POSIX mode, the BSDs
// neither); SIGEMT, the BSDs' and macOS's, ends a program too.
constexpr int fatal_signals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,
    SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// What the signal handlers need to give the terminal back: plain globals,
// set before any handler can run, and changed only with the signals blocked.
struct termios kept_mode;
bool have_kept_mode = false;
volatile std::sig_atomic_t restored = 1;
char restore_bytes[64];
std::size_t restore_length = 0;
int wake_pipe[2] = {-1, -1};

class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t before_;
};

void wake(char why)
{
    const int saved = errno;
    [[maybe_unused]] ssize_t ignored = ::write(wake_pipe[1], &why, 1);
    errno = saved;
}

// Async-signal-safe: the descriptor is made non-blocking for the writes and
// a full terminal is given a short while. Then the output it has not read
// is thrown away (a frame cut anywhere) and the bytes are written whole
// into the room that made; a descriptor that is no terminal loses them.
void write_best_effort(int fd, const char* bytes, std::size_t length)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const char* const whole = bytes;
    const std::size_t whole_length = length;
    int waits_left = restore_wait_ms / 10;
    bool flushed = false;
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN && waits_left-- > 0) {
            pollfd writable{fd, POLLOUT, 0};
            poll(&writable, 1, 10);
            continue;
        }
        if (written < 0 && errno == EAGAIN && !flushed && tcflush(fd, TCOFLUSH) == 0) {
            // What was written of these bytes may be gone with the rest.
            flushed = true;
            bytes = whole;
            length = whole_length;
            waits_left = restore_wait_ms / 10;
            continue;
        }
        break;
    }
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
}

void handle_signal(int signal_number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void on_fatal_signal(int signal_number)
{
    restore_terminal();
    handle_signal(signal_number, SIG_DFL);
    // Still blocked in this handler: it ends the game once the handler returns.
    raise(signal_number);
}

void on_stop(int)
{
    const int saved = errno;
    restore_terminal();
    handle_signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    // Stopped here until the shell continues the game; or not stopped at
    // all, when no shell of the session could continue it (the group is
    // orphaned) and the kernel dropped the stop. Either way the game goes on
    // and takes the terminal again.
    handle_signal(SIGTSTP, on_stop);
    wake(woken_by_continue);
    errno = saved;
}

void on_continue(int) { wake(woken_by_continue); }
void on_window_change(int) { wake(woken_by_window); }
void on_child_end(int) { wake(woken_by_child); }

// A signal ignored when the game started (nohup, a shell's background job)
// stays ignored.
bool ignored_at_start(int signal_number)
{
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

}  // namespace

bool write_all(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd writable{fd, POLLOUT, 0};
                poll(&writable, 1, -1);
                continue;
            }
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool keep_original_mode()
{
    have_kept_mode = tcgetattr(STDIN_FILENO, &kept_mode) == 0;
    return have_kept_mode;
}

const termios& original_mode() { return kept_mode; }

void arm_restore(bool screen, bool keyboard_flags_pushed)
{
    SignalsBlocked blocked;
    restore_length = 0;
    auto add = [](std::string_view bytes) {
        std::memcpy(restore_bytes + restore_length, bytes.data(), bytes.size());
        restore_length += bytes.size();
    };
    if (screen) {
        add(sequences::end_update);
        add(sequences::reset_colours);
        add(sequences::show_cursor);
    }
    if (keyboard_flags_pushed) add(sequences::pop_keyboard_flags);
    if (screen) add(sequences::leave_own_screen);
    restored = screen || have_kept_mode ? 0 : 1;
}

void write_and_arm(std::string_view bytes, bool screen, bool keyboard_flags_pushed)
{
    SignalsBlocked blocked;
    write_all(STDOUT_FILENO, bytes.data(), bytes.size());
    arm_restore(screen, keyboard_flags_pushed);
}

void restore_terminal()
{
    SignalsBlocked blocked;
    if (restored) return;
    write_best_effort(STDOUT_FILENO, restore_bytes, restore_length);
    // Blocked, SIGTTOU lets a game in the background set the mode too.
    if (have_kept_mode) tcsetattr(STDIN_FILENO, TCSANOW, &kept_mode);
    restored = 1;
}

bool terminal_given_back() { return restored != 0; }

void end_as_interrupted()
{
    restore_terminal();
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::_Exit(130);
}

void install_signal_handlers()
{
    if (wake_pipe[0] < 0 && pipe(wake_pipe) == 0) {
        for (int fd : wake_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    for (int signal_number : fatal_signals)
        if (!ignored_at_start(signal_number)) handle_signal(signal_number, on_fatal_signal);
    handle_signal(SIGPIPE, SIG_IGN);
    if (!ignored_at_start(SIGTSTP)) handle_signal(SIGTSTP, on_stop);
    handle_signal(SIGCONT, on_continue);
    handle_signal(SIGWINCH, on_window_change);
    handle_signal(SIGCHLD, on_child_end);
}

int wake_fd() { return wake_pipe[0]; }

Wakes take_wakes()
{
    Wakes wakes;
    char bytes[64];
    ssize_t got = 0;
    while ((got = ::read(wake_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            wakes.window |= bytes[i] == woken_by_window;
            wakes.child |= bytes[i] == woken_by_child;
            wakes.continued |= bytes[i] == woken_by_continue;
        }
    }
    return wakes;
}

}  // namespace liguang::platform
