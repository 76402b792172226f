// A tmux server of the benchmark's own with one 120 x 50 pane: frames are
// written to the pane's terminal as a program in it would write them, and
// the server's CPU time tells what taking them in cost tmux.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace liguang::bench {

class TmuxPane {
public:
    TmuxPane();
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool ready() const { return fd_ >= 0; }
    // The pane's terminal, to write frames to.
    int fd() const { return fd_; }
    // The server's CPU time so far, once it has taken in all that was written.
    std::int64_t settled_cpu_ns() const;

private:
    std::string socket_;
    pid_t server_ = -1;
    int fd_ = -1;
};

}  // namespace liguang::bench
