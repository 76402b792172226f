#include "platform/posix/restore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace liguang::platform {
namespace {

constexpr const char* pop_keyboard_flags = "\x1b[<u";

// What the signal handlers need to give the terminal back: plain globals,
// set before any handler can run.
struct termios kept_mode;
bool have_kept_mode = false;
volatile std::sig_atomic_t restored = 1;
char restore_bytes[64];
std::size_t restore_length = 0;
int wake_pipe[2] = {-1, -1};

void on_fatal_signal(int signal_number)
{
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void on_window_change(int)
{
    const int saved = errno;
    const char byte = 'w';
    [[maybe_unused]] ssize_t ignored = ::write(wake_pipe[1], &byte, 1);
    errno = saved;
}

void handle_signal(int signal_number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void write_all(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool keep_original_mode()
{
    have_kept_mode = tcgetattr(STDIN_FILENO, &kept_mode) == 0;
    return have_kept_mode;
}

const termios& original_mode() { return kept_mode; }

void arm_restore(bool screen, bool keyboard_flags_pushed)
{
    std::string bytes;
    if (screen) bytes = "\x1b[?2026l\x1b[0m\x1b[?25h";
    if (keyboard_flags_pushed) bytes += pop_keyboard_flags;
    if (screen) bytes += "\x1b[?1049l";
    std::memcpy(restore_bytes, bytes.data(), bytes.size());
    restore_length = bytes.size();
    if (screen || have_kept_mode) restored = 0;
}

void restore_terminal()
{
    if (restored) return;
    restored = 1;
    write_all(STDOUT_FILENO, restore_bytes, restore_length);
    if (have_kept_mode) tcsetattr(STDIN_FILENO, TCSANOW, &kept_mode);
}

void install_signal_handlers()
{
    if (wake_pipe[0] < 0 && pipe(wake_pipe) == 0) {
        for (int fd : wake_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) handle_signal(signal_number, on_fatal_signal);
    handle_signal(SIGWINCH, on_window_change);
}

int window_change_fd() { return wake_pipe[0]; }

}  // namespace liguang::platform
