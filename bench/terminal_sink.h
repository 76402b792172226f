// A pseudo-terminal whose far end is read and thrown away by a thread of its
// own, so writes to it cost what they cost on a real terminal.
#pragma once

#include <atomic>
#include <thread>

namespace liguang::bench {

class TerminalSink {
public:
    TerminalSink();
    ~TerminalSink();
    TerminalSink(const TerminalSink&) = delete;
    TerminalSink& operator=(const TerminalSink&) = delete;

    // The terminal's end that a program writes to.
    int fd() const { return slave_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> done_{false};
    std::thread drain_;
};

}  // namespace liguang::bench
