/*
 * Drives the two-page control console with scripted keys and typed lines, then checks the recorded
 * frames, the message boxes and the game's settings. Keys and text are queued before the console
 * opens, and each page shown is kept as a frame, so a frame's index tells which key led to it.
 * When the keys run out while the console still waits, `open` gives false, which is how the tables
 * tell staying from leaving. The later tests follow a new sign-in and the return to the home
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test.h"
#include "menus/home.h"
#include "menus/screens.h"
#include "progress/state.h"
#include "screen_expectation.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

class ControlTest : public GameTest {
protected:
    // Opens the control console as the home screen does: the game's console
    // is also the window that owns its message box. True when it returned.
    bool open()
    {
        return run([&] { ctrl(con, con); });
    }
};

TEST_F(ControlTest, FirstOpeningShowsBothPagesWithTheStartingSettings)
{
    con.press({"D", "B"});
    ASSERT_TRUE(open());
    ASSERT_EQ(con.frames.size(), 2u);
    EXPECT_TRUE(shows_screen(con.frames[0], R"(
{8:控制台(第1页)}
{10:1.简单模式}
{14:2.普通模式(已选择)}
{12:3.困难模式}
{5:4.噩梦模式(未开发)}
{8:按下对应数字调整难度}

{13:温馨提示:如果想重新输入存档码,请按下字符T}

{9:D->下一页}
{9:单击B返回首页}
)"));
    EXPECT_TRUE(shows_screen(con.frames[1], R"(
{8:控制台(第2页)}
{10:游戏剧情设置:剧情显示调节(0/1)}
{12:目前状态:显示剧情}
{10:游戏设置:关卡名显示调节(y/n)}
{12:目前状态:只显示已通过的关卡}

{9:A<-上一页}
{9:单击B返回首页}
)"));
    EXPECT_EQ(con.attr, white);
    EXPECT_TRUE(con.boxes.empty());
}

// The page the console shows after one key on page 1 (or 0 when it left).
TEST_F(ControlTest, PageOneTakesTheFirstKeyOfItsChain)
{
    struct Case {
        const char* keys;
        int difficulty;
        int page_after;  // 0: back to the home screen
        bool box;
    };
    // A chord holds its keys down together and the key tested first wins: 3+2 chooses mode 2, 1+D
    // chooses mode 1 without turning the page, D+B turns the page and does not leave. The last row
    // holds keys that page 1 does not take, and each brings up the box.
    const Case cases[] = {
        {"1", 1, 1, false}, {"2", 2, 1, false},   {"3", 3, 1, false},   {"D", 2, 2, false},
        {"B", 2, 0, false}, {"1+D", 1, 1, false}, {"3+2", 2, 1, false}, {"D+B", 2, 2, false},
        {"4", 2, 1, true},  {"A", 2, 1, true},    {"Y", 2, 1, true},    {"Numpad4", 2, 1, true},
    };
    for (const Case& c : cases) {
        // Without the reset, the mode chosen by one case would carry over: D after 3 would find 3
        // where 2 is expected.
        reset_state();
        con.frames.clear();
        con.boxes.clear();
        con.press({c.keys});
        bool returned = open();
        EXPECT_EQ(returned, c.page_after == 0) << c.keys;
        EXPECT_EQ(difficulty, c.difficulty) << c.keys;
        if (c.page_after != 0) {
            // Frame 0 is page 1 as opened, frame 1 the page after the key or after the box.
            ASSERT_EQ(con.frames.size(), 2u) << c.keys;
            EXPECT_EQ(con.frames[1].row(0), "控制台(第" + std::to_string(c.page_after) + "页)") << c.keys;
        }
        EXPECT_EQ(con.boxes.size(), c.box ? 1u : 0u) << c.keys;
    }
}

TEST_F(ControlTest, ChosenDifficultyIsMarkedOnItsOwnLineOnly)
{
    const std::vector<std::string> modes = {"1.简单模式", "2.普通模式", "3.困难模式"};
    con.press({"1", "3", "2", "B"});
    ASSERT_TRUE(open());
    // Frame 0 shows the starting mode 2; the keys 1, 3 and 2 add a frame each, and B leaves
    // without one.
    const int chosen_in_frame[] = {2, 1, 3, 2};
    for (size_t f = 0; f < con.frames.size(); ++f) {
        for (int mode = 1; mode <= 3; ++mode) {
            const std::string expected = modes[static_cast<size_t>(mode - 1)] +
                                         (mode == chosen_in_frame[f] ? "(已选择)" : "");
            EXPECT_EQ(con.frames[f].row(mode), expected) << "frame " << f;
        }
        EXPECT_EQ(con.frames[f].row_of("4.噩梦模式(未开发)(已选择)"), -1);
    }
}

TEST_F(ControlTest, UntestedKeyOnPageOneShowsTheMessageBoxOverThePage)
{
    con.press({"4", "Enter", "B"});
    ASSERT_TRUE(open());
    ASSERT_EQ(con.boxes.size(), 2u) << "4 and Enter are both untested on page 1";
    EXPECT_EQ(con.boxes[0].caption, "敬请期待");
    EXPECT_EQ(con.boxes[0].text, "该功能暂未实现,敬请期待!");
    EXPECT_EQ(con.boxes[0].behind.row(0), "控制台(第1页)");
    EXPECT_EQ(con.boxes[0].behind.row(4), "4.噩梦模式(未开发)");
    // The opening page and one redraw after each of the two boxes.
    ASSERT_EQ(con.frames.size(), 3u);
    EXPECT_EQ(con.frames[1].text(), con.frames[0].text()) << "page 1 is drawn again after the box";
    EXPECT_EQ(con.clears, 3);
}

TEST_F(ControlTest, PageTwoTakesTheFirstKeyOfItsChainAndNeverShowsTheBox)
{
    struct Case {
        const char* keys;
        int hide_story, show_all_levels;
        int page_after;
    };
    // Here 0 is tested before 1, 1 before Y, Y before N and A before B. D, 4 and T change nothing
    // on this page, although 4 raises the box on page 1 and T starts a sign-in there.
    const Case cases[] = {
        {"1", 1, 0, 2},   {"0", 0, 0, 2},   {"0+1", 0, 0, 2}, {"Y", 0, 1, 2},   {"N", 0, 0, 2},
        {"Y+N", 0, 1, 2}, {"1+Y", 1, 0, 2}, {"A", 0, 0, 1},   {"A+B", 0, 0, 1}, {"B", 0, 0, 0},
        {"D", 0, 0, 2},   {"4", 0, 0, 2},   {"T", 0, 0, 2},
    };
    for (const Case& c : cases) {
        reset_state();
        con.frames.clear();
        con.boxes.clear();
        con.press({"D", c.keys});
        bool returned = open();
        EXPECT_EQ(returned, c.page_after == 0) << c.keys;
        EXPECT_EQ(hide_story, c.hide_story) << c.keys;
        EXPECT_EQ(show_all_levels, c.show_all_levels) << c.keys;
        if (c.page_after != 0) {
            ASSERT_EQ(con.frames.size(), 3u) << c.keys;
            EXPECT_EQ(con.frames[2].row(0), "控制台(第" + std::to_string(c.page_after) + "页)") << c.keys;
        }
        EXPECT_TRUE(con.boxes.empty()) << c.keys;
    }
}

TEST_F(ControlTest, PageTwoStateLinesFollowTheSettingsAtOnce)
{
    con.press({"D", "1", "Y", "0", "N", "B"});
    ASSERT_TRUE(open());
    struct Expected {
        const char* story;
        const char* levels;
    };
    // clang-format off
    const Expected after_each[] = {
        {"目前状态:显示剧情", "目前状态:只显示已通过的关卡"},
        {"目前状态:不显示剧情", "目前状态:只显示已通过的关卡"},
        {"目前状态:不显示剧情", "目前状态:显示所有关卡"},
        {"目前状态:显示剧情", "目前状态:显示所有关卡"},
        {"目前状态:显示剧情", "目前状态:只显示已通过的关卡"},
    };
    // clang-format on
    ASSERT_EQ(con.frames.size(), 6u);
    // Frame 0 is page 1, so entry i belongs to frame i + 1; entry 0 is page 2 before a setting has
    // changed.
    for (size_t i = 0; i < 5; ++i) {
        const Screen& page = con.frames[i + 1];
        EXPECT_EQ(page.row(2), after_each[i].story) << i;
        EXPECT_EQ(page.attr_of(2, after_each[i].story), bright_red) << i;
        EXPECT_EQ(page.row(4), after_each[i].levels) << i;
        EXPECT_EQ(page.attr_of(4, after_each[i].levels), bright_red) << i;
    }
}

TEST_F(ControlTest, NewSignInReplacesTheProgressAndKeepsTheSettings)
{
    // The answers wait in the input until T asks for them: the save code first, then 0 for the
    // number.
    con.type(code_for(60, 3, {1, 0, 1}, {1, 0}) + "\n0\n");
    // All three settings are moved off their starting values before the sign-in, so a sign-in that
    // reset them would be noticed. A goes back to page 1 because T is not taken on page 2.
    con.press({"3", "D", "1", "Y", "A", "T"});
    ASSERT_TRUE(open());
    EXPECT_EQ(coin, 60);
    EXPECT_EQ(cs[1], 3);
    EXPECT_EQ(std::vector<int>(ac, ac + 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(std::vector<int>(shop, shop + 2), (std::vector<int>{1, 0}));
    EXPECT_TRUE(con.cursor_visible);
    EXPECT_EQ(difficulty, 3);
    EXPECT_EQ(hide_story, 1);
    EXPECT_EQ(show_all_levels, 1);

    // Opened again, the console shows the settings of before.
    con.frames.clear();
    con.press({"D", "B"});
    ASSERT_TRUE(open());
    EXPECT_EQ(con.frames[0].row(3), "3.困难模式(已选择)");
    EXPECT_EQ(con.frames[0].row(2), "2.普通模式");
    EXPECT_EQ(con.frames[1].row(2), "目前状态:不显示剧情");
    EXPECT_EQ(con.frames[1].row(4), "目前状态:显示所有关卡");
}

TEST_F(ControlTest, BAndTTogetherLeaveWithoutANewSignIn)
{
    // A valid code stands ready, so a sign-in started by mistake would succeed and set coin to 60;
    // the zeros below show that B was taken before T.
    con.type(code_for(60, 3) + "\n0\n");
    con.press({"B+T"});
    ASSERT_TRUE(open());
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(cs[1], 0);
    EXPECT_EQ(con.frames.size(), 1u);
}

TEST_F(ControlTest, BadCodeAtANewSignInEndsTheProgram)
{
    con.type("xz00\n");
    con.press({"T"});
    // The end of the program arrives here as an exception carrying the exit status, so the test
    // can go on to check it.
    try {
        open();
        FAIL() << "the console returned after a bad code";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 1);
    }
}

TEST_F(ControlTest, OpensWithCtrlEAndReturnsToTheHomeScreen)
{
    // Hidden beforehand, so that a visible cursor at the end must come from the sign-in.
    con.show_cursor(false);
    con.type(code_for(70, 7) + "\n0\n");
    con.press({"Ctrl+E", "T", "Space"});
    // The first pass takes Ctrl+E and goes through the console and the sign-in. The second draws
    // the home screen with the new progress and ends on Space, which makes three frames: home,
    // console, home.
    EXPECT_TRUE(run([&] {
        home_pass(con);
        home_pass(con);
    }));
    ASSERT_EQ(con.frames.size(), 3u);
    EXPECT_EQ(con.frames[1].row(0), "控制台(第1页)");
    const Screen& home = con.frames[2];
    const int chapter = home.row_of("第一章节:矩阵探秘(已通关)");
    ASSERT_GE(chapter, 0) << home.joined();
    EXPECT_EQ(home.attr_of(chapter, "第一章节:矩阵探秘(已通关)"), bright_green);
    EXPECT_TRUE(con.cursor_visible) << "the new sign-in leaves the cursor shown";
}

TEST_F(ControlTest, KeyStillHeldWhenTheConsoleLeavesFiresTheHomeScreensLaterTests)
{
    // B leaves the console while S is still down, so the home screen's later test for S opens the
    // shop. The last B closes the shop.
    con.press({"Ctrl+E", "B+S", "B"});
    ASSERT_TRUE(run([&] { home_pass(con); }));
    ASSERT_EQ(con.frames.size(), 3u);
    EXPECT_EQ(con.frames[1].row(0), "控制台(第1页)");
    EXPECT_GE(con.frames[2].row_of("嘟噜的良心商店-童叟无欺"), 0);
}

}  // namespace
}  // namespace liguang::testing
