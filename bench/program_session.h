// The real program in a pseudo-terminal, for the benchmarks that measure it
// whole: typed keys in, the terminal's bytes out, answered like a terminal
// answers the program's questions.
#pragma once

#include <sys/types.h>

#include <string>

namespace liguang::bench {

class ProgramSession {
public:
    // Starts the game in a fresh working directory.
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    void type(const std::string& bytes);
    // Reads until the output holds `utf8` (after everything seen so far);
    // false after `timeout_ms`.
    bool wait_for(const std::string& utf8, int timeout_ms = 10000);
    // Resident memory of the program, in KiB.
    long resident_kib() const;

private:
    void read_some(int timeout_ms);

    pid_t child_ = -1;
    int master_ = -1;
    std::string dir_;
    std::string seen_;
    size_t searched_from_ = 0;
};

}  // namespace liguang::bench
