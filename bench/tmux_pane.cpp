/*
 * Runs a private tmux server and measures its CPU time. The constructor starts it through tmux(),
 * asks for its pid and its pane's terminal, and opens that terminal; if either answer is empty,
 * fd_ stays -1. The destructor kills the server by its socket name.
 */
#include "tmux_pane.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace liguang::bench {
namespace {

// Runs tmux with these arguments and returns the first line it printed. The
// server it may start keeps none of its descriptors, or the read would wait
// for the server's end.
std::string tmux(std::vector<std::string> args)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on stdout loses close-on-exec, so it alone outlives the exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    args.insert(args.begin(), "tmux");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, "tmux", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the read below would never see end of file.
    close(out[1]);
    std::string printed;
    char bytes[256];
    ssize_t got = 0;
    while (started && (got = read(out[0], bytes, sizeof bytes)) > 0) printed.append(bytes, static_cast<size_t>(got));
    close(out[0]);
    if (started) waitpid(child, nullptr, 0);
    return printed.substr(0, printed.find('\n'));
}

std::int64_t cpu_ns(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/schedstat");
    // Stays -1 when the process has no such file to open.
    std::int64_t ns = -1;
    stat >> ns;
    return ns;
}

}  // namespace

TmuxPane::TmuxPane()
{
    static int panes = 0;
    socket_ = "liguang-bench-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
    // The empty configuration keeps the user's settings out, and no status line adds its own
    // drawing cost.
    tmux({"-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "120", "-y", "50", "sleep 1000000", ";",
          "set-option", "-g", "status", "off"});
    const std::string pid = tmux({"-L", socket_, "display-message", "-p", "#{pid}"});
    const std::string tty = tmux({"-L", socket_, "display-message", "-p", "#{pane_tty}"});
    if (pid.empty() || tty.empty()) return;
    server_ = static_cast<pid_t>(std::stol(pid));
    fd_ = open(tty.c_str(), O_RDWR | O_NOCTTY);
}

TmuxPane::~TmuxPane()
{
    if (fd_ >= 0) close(fd_);
    tmux({"-L", socket_, "kill-server"});
}

std::int64_t TmuxPane::settled_cpu_ns() const
{
    int queued = 1;
    while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // An empty queue shows only that tmux has read the bytes, not that it has finished with them.
    // Two equal readings 30 ms apart count as idle: 5, 8, 8 returns 8.
    std::int64_t before = cpu_ns(server_);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const std::int64_t now = cpu_ns(server_);
        if (now == before) return now;
        before = now;
    }
}

}  // namespace liguang::bench
