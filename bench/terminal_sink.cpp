#include "terminal_sink.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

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
    cfmakeraw(&mode);
    tcsetattr(slave_, TCSANOW, &mode);
    drain_ = std::thread([this] {
        char bytes[65536];
        while (!done_) {
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 50) > 0 && ::read(master_, bytes, sizeof bytes) <= 0) break;
        }
    });
}

TerminalSink::~TerminalSink()
{
    done_ = true;
    drain_.join();
    close(slave_);
    close(master_);
}

}  // namespace liguang::bench
