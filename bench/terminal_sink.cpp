/*
 * Opens a raw pseudo-terminal and starts a thread that reads its master end, adding each read's
 * size to received_. A caller writes to the slave end, then calls settle() so the count can catch
 * up.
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

TerminalSink::TerminalSink()
{
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 120;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    termios mode{};
    tcgetattr(slave_, &mode);
    // Raw mode turns off output processing, so a newline stays one byte and received_ counts what
    // was written.
    cfmakeraw(&mode);
    tcsetattr(slave_, TCSANOW, &mode);
    drain_ = std::thread([this] {
        char bytes[65536];
        while (!done_) {
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            const ssize_t got = ::read(master_, bytes, sizeof bytes);
            if (got <= 0) break;
            received_ += static_cast<size_t>(got);
        }
    });
}

void TerminalSink::settle() const
{
    int queued = 1;
    while (ioctl(slave_, TIOCOUTQ, &queued) == 0 && queued > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The drain thread may still hold the last read's count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TerminalSink::~TerminalSink()
{
    done_ = true;
    // The thread sees done_ within one 50 ms poll; joining before the closes keeps it off a closed
    // descriptor.
    drain_.join();
    close(slave_);
    close(master_);
}

}  // namespace liguang::bench
