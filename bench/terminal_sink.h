// A pseudo-terminal whose far end is read and thrown away by a thread of its
// own, so writes to it cost what they cost on a real terminal.
#pragma once

#include <atomic>
#include <cstddef>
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
    // The bytes the terminal took in so far.
    size_t received() const { return received_; }
    // Waits until everything written so far has been taken in.
    void settle() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> done_{false};
    std::atomic<size_t> received_{0};
    std::thread drain_;
};

}  // namespace liguang::bench
