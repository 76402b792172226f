#include "menus/home.h"
#include "platform/console.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/page_play.h"
#else
#include "command_line.h"
#endif

namespace {

constexpr const char* version = "v" LIGUANG_VERSION;

}  // namespace

#ifdef __EMSCRIPTEN__
// The page starts the game with no command line, and keeps every play.
int main() { liguang::platform::play_in_page(version); }
#else
int main(int argc, char** argv)
{
    if (argc > 1) return liguang::run_command_line(argc, argv, version);
    auto console = liguang::platform::open_native_console();
    liguang::run_game(*console);
}
#endif
