/*
 * Gives a writer a raw pseudo-terminal and empties its far end on a separate thread, so a full
 * buffer does not hold the writer up for long. That thread counts each chunk it reads and, if
 * bytes are kept, appends it to a string shared under a lock. Taking the string back relies on an
 * end mark sent through the same terminal, behind the bytes it closes.
 */
#include "terminal_sink.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace liguang::bench {
namespace {

// Written after a program's bytes to know when all of them came through: a
// device control string, which no contender sends.
constexpr std::string_view end_mark =
    "\x1bP"
    "liguang-bench-end"
    "\x1b\\";

}  // namespace

void write_all(int fd, std::string_view bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

TerminalSink::TerminalSink(Keeps keeps) : keeps_(keeps)
{
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 120;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    termios mode{};
    tcgetattr(slave_, &mode);
    // Without raw mode the terminal would turn each "\n" into "\r\n", and the count would exceed
    // what was written.
    cfmakeraw(&mode);
    tcsetattr(slave_, TCSANOW, &mode);
    drain_ = std::thread([this] { drain(); });
}

void TerminalSink::drain()
{
    char bytes[65536];
    while (!done_) {
        pollfd ready{master_, POLLIN, 0};
        // The 50 ms limit lets a silent terminal's thread notice done_.
        if (poll(&ready, 1, 50) <= 0) continue;
        const ssize_t got = ::read(master_, bytes, sizeof bytes);
        if (got <= 0) break;
        received_ += static_cast<size_t>(got);
        if (keeps_ == Keeps::nothing) continue;
        const std::lock_guard<std::mutex> hold(kept_lock_);
        kept_.append(bytes, static_cast<size_t>(got));
        more_kept_.notify_all();
    }
}

void TerminalSink::settle() const
{
    int queued = 1;
    while (ioctl(slave_, TIOCOUTQ, &queued) == 0 && queued > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The drain thread may still hold the last read's count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

std::string TerminalSink::take()
{
    if (keeps_ == Keeps::nothing) throw std::logic_error("this terminal keeps nothing");
    // Sent before locking, since the drain thread needs the lock to go on reading.
    write_all(slave_, end_mark);
    std::unique_lock<std::mutex> hold(kept_lock_);
    size_t mark = std::string::npos;
    const auto arrived = more_kept_.wait_for(hold, std::chrono::seconds(10), [&] {
        // Searches the whole string, as the mark may arrive split over two reads.
        mark = kept_.find(end_mark);
        return mark != std::string::npos;
    });
    if (!arrived) throw std::runtime_error("the terminal took nothing in for 10 s");
    std::string taken = kept_.substr(0, mark);
    // With "abc" before the 21-byte mark, 3 bytes are returned and 24 erased.
    kept_.erase(0, mark + end_mark.size());
    return taken;
}

TerminalSink::~TerminalSink()
{
    done_ = true;
    // Joined before closing, so the thread never polls a closed descriptor.
    drain_.join();
    close(slave_);
    close(master_);
}

}  // namespace liguang::bench
