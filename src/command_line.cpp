// The program's command line: the help, the version, and recording or
// watching a play. The page has none.
#include "command_line.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text_out.h"
#include "recording/commands.h"

namespace liguang {
namespace {

constexpr const char* usage =
    "Usage: liguang [-h | --help | -V | --version | --record FILE | --replay FILE]\n"
    "\n"
    "Liguang (砾光迷阵记), a text-mode puzzle adventure. Run it without\n";

#ifdef _WIN32
constexpr const char* how_to_play =
    "arguments, or double-click it, to play in a console window of at least\n"
    "80 columns and 32 lines. The window grows to that size where it can;\n"
    "Windows Terminal shows what size it needs until it is made that large.\n"
    "A Chinese input method must be in English mode while you play.\n"
    "The save code is written to userdata.txt in the working directory.\n"
    "To quit, close the game's window or press Ctrl+C.\n";
constexpr const char* settings_of_this_home = "";
#else
constexpr const char* how_to_play =
    "arguments in a terminal of at least 80 columns and 32 lines to play.\n"
    "The save code is written to userdata.txt in the working directory.\n"
    "To quit, press Ctrl+C: the terminal is restored as it was. On Windows,\n"
    "close the game's window.\n";
constexpr const char* settings_of_this_home =
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                 the locale, whose character set the terminal shows:\n"
    "                 UTF-8, GBK or GB18030\n";
#endif

constexpr const char* options =
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --record FILE  play as usual and record the play into FILE, a new file;\n"
    "                 a play ended any way at all leaves a readable recording\n"
    "  --replay FILE  watch a recorded play at its own pace, without saving or\n"
    "                 asking the network; Space pauses and resumes, + and -\n"
    "                 change the speed (0.25x to 16x), . steps one frame while\n"
    "                 paused, q or Ctrl+C stops\n"
    "\n"
    "Settings read from the environment:\n"
    "  LIGUANG_HOST   web host of the version file and the download page:\n"
    "                 a plain host name with an optional :port; any other\n"
    "                 value turns the network features off\n";

std::string help() { return std::string(usage) + how_to_play + options + settings_of_this_home; }

// Writes the text to standard output: 0, or 1 with the reason when it could
// not be written (a full disk, a closed pipe).
int show(const std::string& text)
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (platform::write_text(text)) return 0;
    std::fprintf(stderr, "liguang: cannot write to standard output: %s\n", std::strerror(errno));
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
    return std::strcmp(given, short_name) == 0 || std::strcmp(given, long_name) == 0;
}

}  // namespace

int run_command_line(int argc, char** argv, const char* version)
{
    if (is_option(argv[1], "-h", "--help")) return show(help());
    if (is_option(argv[1], "-V", "--version")) return show(std::string(version) + "\n");
    const bool record = std::strcmp(argv[1], "--record") == 0;
    const bool replay = std::strcmp(argv[1], "--replay") == 0;
    if (!record && !replay) return refuse(std::string("unknown option ") + argv[1]);
    if (argc != 3) return refuse(std::string(argv[1]) + " needs one file name");
    if (record) return recording::record_play(argv[2], version);
    return recording::watch_replay(argv[2], version);
}

}  // namespace liguang
