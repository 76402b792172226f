/*
 * Starts outside programs and returns their process ids without waiting for them to end. One
 * helper wires the three standard streams for both curl and the page opener; curl writes into a
 * descriptor the caller supplies, such as the nameless file from private_file(). The caller owns
 * that descriptor and must collect the children, except one that watch_opener() sees end.
 */
#include "platform/posix/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/console.h"

extern char** environ;

namespace liguang::platform {
namespace {

// Runs the program with standard input from /dev/null, standard output to
// `output` (a descriptor, or /dev/null when -1) and standard error discarded.
pid_t start(std::vector<std::string> arguments, int output)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        // The copy made by dup2 does not keep close-on-exec, so a descriptor opened with O_CLOEXEC
        // still reaches the child as its standard output.
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // These pointers lead into the strings of arguments, which must stay unchanged until the spawn
    // returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? child : -1;
}

}  // namespace

pid_t start_download(const std::string& url, int output)
{
    // --fail: an error page of the host is no version file.
    return start({"curl", "-s", "--fail", "--max-time", std::to_string(curl_time_limit_s), "--max-filesize",
                  std::to_string(fetch_max_bytes), url},
                 output);
}

const char* opener_command()
{
#ifdef __APPLE__
    return "open";
#else
    return "xdg-open";
#endif
}

pid_t start_opener(const std::string& url) { return start({opener_command(), url}, -1); }

int private_file()
{
    const char* folder = std::getenv("TMPDIR");
    // /tmp is the second try, for a TMPDIR that is missing or cannot be written to.
    for (const std::string& place : {std::string(folder && *folder ? folder : "/tmp"), std::string("/tmp")}) {
        std::string name = place + "/liguang-version-XXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) continue;
        unlink(name.c_str());
        return fd;
    }
    return -1;
}

bool has_display()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
#ifdef __APPLE__
    // open(1) shows the page on the Mac's own screen, which a player on ssh
    // does not see.
    return !set("SSH_CONNECTION") && !set("SSH_TTY");
#else
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#endif
}

// Needs the id of a started child: waitpid takes -1 as any child. With grace_ms 50 it looks at 0,
// 20 and 40 ms, sleeps after each look and returns still_running after about 60 ms, leaving the
// child uncollected.
OpenerEnd watch_opener(pid_t child, int grace_ms)
{
    constexpr int step_ms = 20;
    for (int waited = 0; waited < grace_ms; waited += step_ms) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OpenerEnd::succeeded : OpenerEnd::failed;
        if (ended < 0) return OpenerEnd::failed;
        const timespec step{0, step_ms * 1000000L};
        nanosleep(&step, nullptr);
    }
    return OpenerEnd::still_running;
}

}  // namespace liguang::platform
