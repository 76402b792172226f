// A pseudo-terminal whose far end is read by a thread of its own, so writes
// to it cost what they cost on a real terminal. What it takes in is thrown
// away, or kept for a check to read back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace liguang::bench {

// Writes every byte, however many writes it takes.
void write_all(int fd, std::string_view bytes);

class TerminalSink {
public:
    enum class Keeps { nothing, bytes };
    explicit TerminalSink(Keeps keeps = Keeps::nothing);
    ~TerminalSink();
    TerminalSink(const TerminalSink&) = delete;
    TerminalSink& operator=(const TerminalSink&) = delete;

    // The terminal's end that a program writes to.
    int fd() const { return slave_; }
    // The bytes the terminal took in so far.
    size_t received() const { return received_; }
    // Waits until everything written so far has been taken in.
    void settle() const;
    // Keeping the bytes: everything written to the terminal since the last
    // take, once it has all been taken in.
    std::string take();

private:
    void drain();

    int master_ = -1;
    int slave_ = -1;
    const Keeps keeps_;
    std::atomic<bool> done_{false};
    std::atomic<size_t> received_{0};
    std::mutex kept_lock_;
    std::condition_variable more_kept_;
    std::string kept_;
    std::thread drain_;
};

}  // namespace liguang::bench
