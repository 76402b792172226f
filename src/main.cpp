#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "menus/home.h"
#include "platform/console.h"

namespace {

constexpr const char* version = "v" LIGUANG_VERSION;

constexpr const char* help =
    "Usage: liguang [--help | --version]\n"
    "\n"
    "Liguang (砾光迷阵记), a text-mode puzzle adventure. Run it without\n"
    "arguments in a terminal of at least 80 columns and 30 lines to play.\n"
    "The save code is written to userdata.txt in the working directory.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0) return show(help);
        if (std::strcmp(argv[1], "--version") == 0) return show(std::string(version) + "\n");
        std::fprintf(stderr, "liguang: unknown option %s\n%s", argv[1], help);
        return 2;
    }
    auto console = liguang::platform::open_native_console();
    liguang::run_game(*console);
}
