// Files with Windows line ends, read under the Windows C runtime.
#include <gtest/gtest.h>

#include <string>

#include "game_test.h"
#include "menus/home.h"
#include "menus/screens.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "progress/web_host.h"
#include "text/services.h"
#include "text/text.h"

namespace liguang::testing {
namespace {

using LineEndsTest = GameTest;

TEST_F(LineEndsTest, TheVersionFileIsReadWhateverItsLineEnd)
{
    // The first line alone decides, and its line end may be CR LF, LF or missing. It must
    // otherwise match exactly: "2 \r\n" fails on the space, and "\r\n2\r\n" fails because its
    // first line is empty.
    struct Case {
        std::string answer;
        bool newer;
    };
    const Case cases[] = {
        {"2\r\n", true},  {"2\n", true},        {"2", true},       {"2\r\nsecond line\r\n", true},
        {"1\r\n", false}, {"\r\n2\r\n", false}, {"2 \r\n", false},
    };
    for (const Case& c : cases) {
        // The cases share global state such as news, so without the reset the "1\r\n" case could
        // still see the 1 left by the case before it.
        reset_state();
        ScriptedConsole player;
        player.server[web_url("/qmz/data.txt")] = c.answer;
        // The save code signs in, and the 1 after it accepts the network, so that the scripted
        // answer gets fetched.
        player.type(code_for(0, 0) + "\n1\n");
        run([&] {
            read(player);
            home_pass(player);
        });
        EXPECT_EQ(news, c.newer ? 1 : 0) << c.answer;
        EXPECT_EQ(player.screen.row_of("最新版本:v1.1(请前往官网更新)") >= 0, c.newer) << c.answer;
    }
}

TEST_F(LineEndsTest, AnAnnouncementShowsTheSameWithEitherLineEnd)
{
    // Page 1 is stored with CR LF, page 2 with LF; the header is the 17
    // bytes of the first line.
    const std::string lines[] = {"Announcement 0001", "新年快乐", "v1.1"};
    // Both texts hold the same lines, so a difference between the two pages can come from nothing
    // but the line ends.
    std::string windows_text, posix_text;
    for (const std::string& text : lines) {
        windows_text += gbk(text) + "\r\n";
        posix_text += gbk(text) + "\n";
    }
    write_file("strings/notice1.qmz", windows_text);
    write_file("strings/notice2.qmz", posix_text);
    con.press({"D", "Enter"});
    ASSERT_TRUE(run([&] { notice(con); }));
    // An assertion that stops the test, because both frames are indexed below.
    ASSERT_EQ(con.frames.size(), 2u);
    for (const Screen& page : con.frames) {
        EXPECT_EQ(page.row(0), "Announcement 0001");
        EXPECT_EQ(page.attr_of(0, "Announcement 0001"), bright_blue);
        EXPECT_EQ(page.row(1), "");
        EXPECT_EQ(page.row(2), "新年快乐");
        EXPECT_EQ(page.row(3), "v1.1");
        EXPECT_EQ(page.joined().find('\r'), std::string::npos);
    }
    EXPECT_EQ(con.frames[0].text(), con.frames[1].text());
}

}  // namespace
}  // namespace liguang::testing
