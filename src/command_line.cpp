// The program's command line: the help, the version, and recording or
// watching a play. The page has none.
#include "command_line.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "check.h"
#include "help.h"
#include "platform/text_out.h"
#include "recording/commands.h"

namespace liguang {
namespace {

// Writes the text to standard output: 0, or 1 with the reason when it could
// not be written (a full disk, a closed pipe).
int show(const std::string& text)
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (platform::write_text(text)) return 0;
    const std::string reason = std::strerror(errno);
    platform::write_text(
        platform::in_words("liguang:无法写入标准输出:", "liguang: cannot write to standard output: ") + reason + "\n",
        platform::Stream::errors);
    return 1;
}

// Says on standard error what was wrong with the command line, then the help.
int refuse(const std::string& reason)
{
    platform::write_text("liguang: " + reason + "\n" + help(), platform::Stream::errors);
    return 2;
}

bool is_option(const char* given, const char* short_name, const char* long_name)
{
    // The whole word must match, case included: "--help=x" or "-H" is no option here and ends up
    // refused as unknown.
    return std::strcmp(given, short_name) == 0 || std::strcmp(given, long_name) == 0;
}

}  // namespace

int run_command_line(int argc, char** argv, const char* version)
{
    if (is_option(argv[1], "-h", "--help")) return show(help());
    if (is_option(argv[1], "-V", "--version")) return show(std::string(version) + "\n");
    if (std::strcmp(argv[1], "--check") == 0) {
        if (argc != 2) return refuse(platform::in_words("--check 不带参数", "--check takes no argument"));
        return show(check_report(version));
    }
    const bool record = std::strcmp(argv[1], "--record") == 0;
    const bool replay = std::strcmp(argv[1], "--replay") == 0;
    if (!record && !replay) return refuse(platform::in_words("未知选项 ", "unknown option ") + argv[1]);
    if (argc != 3) return refuse(std::string(argv[1]) + platform::in_words(" 需要一个文件名", " needs one file name"));
    if (record) return recording::record_play(argv[2], version);
    return recording::watch_replay(argv[2], version);
}

}  // namespace liguang
