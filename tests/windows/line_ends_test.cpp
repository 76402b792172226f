// Files with Windows line ends, read under the Windows C runtime.
#include <gtest/gtest.h>

#include <string>

#include "console/services.h"
#include "game_test.h"
#include "menus/home.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "progress/web_host.h"

namespace liguang::testing {
namespace {

using LineEndsTest = GameTest;

TEST_F(LineEndsTest, TheVersionFileIsReadWhateverItsLineEnd)
{
    struct Case {
        std::string answer;
        bool newer;
    };
    const Case cases[] = {
        {"2\r\n", true}, {"2\n", true}, {"2", true}, {"2\r\nsecond line\r\n", true},
        {"1\r\n", false}, {"\r\n2\r\n", false}, {"2 \r\n", false},
    };
    for (const Case& c : cases) {
        reset_state();
        ScriptedConsole player;
        use_console(player);
        player.server[web_url("/qmz/data.txt")] = c.answer;
        player.type(code_for(0, 0) + "\n1\n");
        run([&] {
            read(player);
            home_pass(player, player);
        });
        EXPECT_EQ(news, c.newer ? 1 : 0) << c.answer;
        EXPECT_EQ(player.screen.row_of("最新版本:v1.1(请前往官网更新)") >= 0, c.newer) << c.answer;
    }
}

}  // namespace
}  // namespace liguang::testing
