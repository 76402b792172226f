/*
 * Runs the game as a child process on a pseudo-terminal and talks to it through the master end.
 * Output is gathered in one growing buffer, but only while wait_for is running; that is also when
 * the program's terminal query gets its answer. A caller therefore alternates waiting for a text
 * with typing the next keys.
 */
#include "program_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace liguang::bench {
namespace {

constexpr const char* device_attributes_query = "\x1b[c";
constexpr const char* device_attributes_answer = "\x1b[?62;22c";

}  // namespace

ProgramSession::ProgramSession()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/liguang-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    // The child leaves only by exec or _exit, so it never unwinds into the benchmark's code or
    // flushes its copied buffers.
    if (child_ == 0) {
        if (chdir(dir_.c_str()) != 0) _exit(127);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LIGUANG_HOST", "invalid/host", 1);  // no network in a benchmark
        execl(LIGUANG_PROGRAM, LIGUANG_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
}

ProgramSession::~ProgramSession()
{
    kill(child_, SIGTERM);
    // The program has to be gone before its working directory is removed.
    waitpid(child_, nullptr, 0);
    close(master_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void ProgramSession::type(const std::string& bytes)
{
    [[maybe_unused]] ssize_t ignored = ::write(master_, bytes.data(), bytes.size());
}

void ProgramSession::read_some(int timeout_ms)
{
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return;
    char bytes[65536];
    const ssize_t got = ::read(master_, bytes, sizeof bytes);
    if (got <= 0) return;
    const size_t before = seen_.size();
    seen_.append(bytes, static_cast<size_t>(got));
    // The query is three bytes and may be split between reads. Starting two bytes back finds such
    // a split one, yet not a query that ended in the earlier read and was already answered.
    if (seen_.find(device_attributes_query, before > 2 ? before - 2 : 0) != std::string::npos)
        type(device_attributes_answer);
}

bool ProgramSession::wait_for(const std::string& utf8, int timeout_ms)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The search comes before any reading, so text that has already arrived counts. A match
        // moves the start past itself, and the same output cannot satisfy a later wait.
        const size_t found = seen_.find(utf8, searched_from_);
        if (found != std::string::npos) {
            searched_from_ = found + utf8.size();
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        read_some(static_cast<int>(left));
    }
}

long ProgramSession::resident_kib() const
{
    std::ifstream status("/proc/" + std::to_string(child_) + "/status");
    std::string field;
    while (status >> field)
        if (field == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    // The process has no readable status or no such field, as when it has already exited.
    return -1;
}

}  // namespace liguang::bench
