#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "menus/home.h"
#include "platform/console.h"
#include "recording/commands.h"
#include "recording/page_play.h"

namespace {

constexpr const char* version = "v" LIGUANG_VERSION;

constexpr const char* help =
    "Usage: liguang [-h | --help | -V | --version | --record FILE | --replay FILE]\n"
    "\n"
    "Liguang (砾光迷阵记), a text-mode puzzle adventure. Run it without\n"
    "arguments in a terminal of at least 80 columns and 30 lines to play.\n"
    "The save code is written to userdata.txt in the working directory.\n"
    "To quit, press Ctrl+C: the terminal is restored as it was. On Windows,\n"
    "close the game's window.\n"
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
    "                 value turns the network features off\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                 the locale, whose character set the terminal shows:\n"
    "                 UTF-8, GBK or GB18030\n";

// Writes the text to standard output: 0, or 1 with the reason when it could
// not be written (a full disk, a closed pipe).
int show(const std::string& text)
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "liguang: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

bool is_option(const char* given, const char* short_name, const char* long_name)
{
    return std::strcmp(given, short_name) == 0 || std::strcmp(given, long_name) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (is_option(argv[1], "-h", "--help")) return show(help);
        if (is_option(argv[1], "-V", "--version")) return show(std::string(version) + "\n");
        const bool record = std::strcmp(argv[1], "--record") == 0;
        const bool replay = std::strcmp(argv[1], "--replay") == 0;
        if ((record || replay) && argc != 3) {
            std::fprintf(stderr, "liguang: %s needs one file name\n%s", argv[1], help);
            return 2;
        }
        if (record) return liguang::recording::record_play(argv[2], version);
        if (replay) return liguang::recording::watch_replay(argv[2], version);
        std::fprintf(stderr, "liguang: unknown option %s\n%s", argv[1], help);
        return 2;
    }
#ifdef __EMSCRIPTEN__
    liguang::recording::play_in_page(version);
#else
    auto console = liguang::platform::open_native_console();
    liguang::run_game(*console);
#endif
}
