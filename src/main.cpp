#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0) {
            std::fputs(help, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::printf("%s\n", version);
            return 0;
        }
        std::fprintf(stderr, "liguang: unknown option %s\n%s", argv[1], help);
        return 2;
    }
    auto console = liguang::platform::open_native_console();
    liguang::run_game(*console);
}
