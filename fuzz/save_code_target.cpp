// The sign-in fed arbitrary typed input: a save code, the network answer,
// and again, as a second sign-in from the control console would read them,
// until the input runs out and the missing code ends the program. After each
// sign-in the progress record must hold only values the game can show.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/signin.h"
#include "progress/state.h"
#include "progress/web_host.h"
#include "scripted_console.h"

namespace {

void require(bool holds)
{
    if (!holds) std::abort();
}

bool is_flag(int value) { return value == 0 || value == 1; }

void require_sound_record(const liguang::testing::ScriptedConsole& con)
{
    using namespace liguang;
    require(coin % 10 == 0 && coin >= 0 && coin <= 250);
    require(cs[1] >= 0 && cs[1] <= 7);
    require(is_flag(ac[0]) && is_flag(ac[1]) && is_flag(ac[2]));
    require(is_flag(shop[0]) && is_flag(shop[1]));
    require(is_flag(news));
    require(con.screen.height() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace liguang;
    reset_state();
    testing::ScriptedConsole con;
    // A newer version is announced, so an answer of 1 walks the whole check.
    con.server[web_url("/qmz/data.txt")] = "2\n";
    con.type(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (;;) {
            read(con);
            require_sound_record(con);
        }
    } catch (const testing::ProgramEnded& ended) {
        require(ended.status == 1);
    }
    return 0;
}
