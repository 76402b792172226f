/*
 * Plays single passes of the home screen against a scripted console and compares what was drawn,
 * saved and opened with literal expectations. The tests set the shared game state first (`cs`,
 * `coin`, `news` and the like), then queue a key and run `home_pass`. The menu as first drawn is
 * read from the first recorded frame, while messages that follow a key are read from the console's
 * current screen. The last test goes through `run_game` instead, so that signing in is covered
 * too.
 */
#include <gtest/gtest.h>

#include "environment.h"
#include "game_test.h"
#include "menus/home.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

class HomeTest : public GameTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The host variable is then removed because it decides
        // whether G opens a page, so a value left in the developer's shell would change the
        // results.
        GameTest::SetUp();
        unset_env("LIGUANG_HOST");
    }

    // One pass of the home screen with these keys down after its wait.
    void pass(const std::string& keys)
    {
        con.press({keys});
        home_pass(con);
    }

    // Reads the oldest recorded frame, so a test that runs several passes must empty `con.frames`
    // before looking at the next menu. At least one frame must exist.
    const Screen& menu() const { return con.frames.front(); }
};

struct Line {
    int row;
    std::string text;
    int attr;
};

void expect_lines(const Screen& screen, const std::vector<Line>& lines)
{
    for (const Line& l : lines) {
        EXPECT_EQ(screen.row(l.row), l.text) << l.row;
        EXPECT_EQ(screen.attr_of(l.row, l.text), l.attr) << l.text;
    }
}

TEST_F(HomeTest, DrawsTheBannerAndTheMenuInTheirColours)
{
    pass("F1");
    expect_lines(menu(), {
                             {0, "◎新·砾光迷阵记◎", -2},
                             {1, "祝大家2026马年快乐!", 71},
                             {2, "请选择想要游玩的章节:", grey},
                             {3, "第一章节:矩阵探秘(冒险中)", bright_red},
                             {4, "第二章节:暂未解锁(0/9)", grey},
                             {5, "成就列表:按下数字9查看", white},
                             {6, "按字母S进入嘟噜的良心商店!", dark_yellow},
                             {7, "", -1},
                             {8, "想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!", bright_blue},
                             {9, "冷知识:按下Ctrl+E即可进入控制台!", yellow},
                             {10, "按数字0对游戏进度进行存档", bright_magenta},
                             {11, "温馨提示:存档码输错了怎么办?进入控制台进行调整!", bright_magenta},
                             {12, "", -1},
                             {13, "当前版本:v1.0.1", yellow},
                         });
    // `row()` is compared without the trailing space, so its colour is checked by cell. Four wide
    // characters fill columns 0 to 7, the colon is 8 and v1.0.1 fills 9 to 14, which puts the
    // space at 15.
    EXPECT_EQ(menu().attr(13, 15), yellow) << "the version's trailing space";
}

TEST_F(HomeTest, TheChapterLineFollowsTheProgress)
{
    struct Case {
        int progress;
        std::string chapter;
        int attr;
    };
    // 6 and 7 sit on either side of the boundary: at 7 the chapter turns from in progress to
    // cleared, while the second chapter stays locked and shows the count.
    const Case cases[] = {
        {0, "第一章节:矩阵探秘(冒险中)", bright_red},
        {6, "第一章节:矩阵探秘(冒险中)", bright_red},
        {7, "第一章节:矩阵探秘(已通关)", bright_green},
    };
    for (const Case& c : cases) {
        cs[1] = c.progress;
        // Without this, `menu()` would keep returning the frame of the first case.
        con.frames.clear();
        pass("F1");
        expect_lines(menu(),
                     {{3, c.chapter, c.attr}, {4, "第二章节:暂未解锁(" + std::to_string(c.progress) + "/9)", grey}});
    }
}

TEST_F(HomeTest, ANewerVersionIsAnnouncedOnTheVersionLine)
{
    news = 1;
    pass("0");
    const std::string notice = "最新版本:v1.1(请前往官网更新)";
    EXPECT_EQ(menu().row(13), "当前版本:v1.0.1 " + notice);
    EXPECT_EQ(menu().attr_of(13, notice), bright_red);
    EXPECT_EQ(menu().attr_of(13, "当前版本:v1.0.1 "), yellow);
    EXPECT_EQ(con.screen.row(14), "") << "an empty line follows the notice";
    // The notice pushes the save message down by one row: it lands on 15 here, against 14 when
    // there is no newer version.
    EXPECT_EQ(con.screen.row_of("./file/userdata.txt修改已生效:"), 15);
}

TEST_F(HomeTest, KeyZeroSavesTheCodeAndShowsItInRedForOneSecond)
{
    coin = 40;
    cs[1] = 2;
    ac[0] = 1;
    shop[0] = 1;
    const std::string code = code_for(40, 2, {1, 0, 0}, {1, 0});
    pass("0");
    EXPECT_EQ(file("userdata.txt"), code);
    const std::string message = "./file/userdata.txt修改已生效:" + code;
    EXPECT_EQ(con.screen.row(14), message) << "right below the version line";
    EXPECT_EQ(con.screen.attr_of(14, message), red);
    EXPECT_EQ(con.sleeps, std::vector<int>{1000});
    EXPECT_EQ(con.attr, white);

    coin = 50;
    pass("0");
    // Saving replaces the file's content; appending would leave the code for 40 coins in front of
    // this one.
    EXPECT_EQ(file("userdata.txt"), code_for(50, 2, {1, 0, 0}, {1, 0})) << "only the last code";
}

TEST_F(HomeTest, SavingInAReadOnlyPlaceSaysSoWithTheCode)
{
    // A folder in the save's place cannot be replaced by it.
    std::filesystem::create_directory(dir / "userdata.txt");
    con.press({"0", "X"});
    home_pass(con);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "userdata.txt"));
    EXPECT_EQ(con.screen.row_of("./file/userdata.txt修改已生效:"), -1);
    EXPECT_EQ(con.screen.row(14), "存档失败:userdata.txt写不进去(有一个同名的文件夹)");
    EXPECT_EQ(con.screen.row(15), "请记下你的存档码:" + code_for(0, 0));
}

TEST_F(HomeTest, KeyGOpensTheDownloadPageWithoutClearing)
{
    pass("G");
    EXPECT_EQ(con.opened, std::vector<std::string>{"https://liguang.games/qmz/down.html"});
    EXPECT_EQ(con.clears, 1) << "only the pass's own clear";
    EXPECT_EQ(con.screen.row(2), "请选择想要游玩的章节:");
}

TEST_F(HomeTest, KeyGWithoutABrowserShowsThePageAddress)
{
    con.browser_opens = false;
    pass("G");
    ASSERT_EQ(con.boxes.size(), 1u);
    EXPECT_EQ(con.boxes[0].caption, "打不开浏览器");
    EXPECT_EQ(con.boxes[0].text, "请在浏览器里打开官网:https://liguang.games/qmz/down.html");
    EXPECT_EQ(con.boxes[0].behind.row(2), "请选择想要游玩的章节:") << "over the menu";
}

TEST_F(HomeTest, KeyGWithoutAPlainHostOpensNothing)
{
    set_env("LIGUANG_HOST", "a;b");
    pass("G");
    // Removed before the checks so that the value does not outlive the test. `SetUp` removes it
    // again for the next one.
    unset_env("LIGUANG_HOST");
    EXPECT_TRUE(con.opened.empty());
    EXPECT_TRUE(con.boxes.empty()) << "the network features are off: nothing to tell";
}

TEST_F(HomeTest, KeysWithoutATestOnlyRedraw)
{
    pass("X");
    EXPECT_EQ(con.screen.row(2), "请选择想要游玩的章节:");
    EXPECT_TRUE(con.rolled_sides.empty()) << "the home screen rolls no dice; a level rolls its own";
    EXPECT_TRUE(con.sleeps.empty());
    EXPECT_TRUE(con.opened.empty());
    EXPECT_FALSE(has_file("userdata.txt"));
}

TEST_F(HomeTest, StartUpSignsInHidesTheCursorAndShowsTheHome)
{
    con.type(code_for(10, 1) + "\n0\n");
    // Stale counts for the other entries show that signing in resets them, while `cs[1]` takes its
    // 1 from the typed code.
    cs[0] = cs[2] = 5;
    // No key is queued for the home screen, so the run stops by exception once the script is used
    // up. Swallowing it lets the checks look at the state at that moment, with one frame drawn.
    try {
        run_game(con);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(cs[0] + cs[2], 0);
    EXPECT_EQ(cs[1], 1);
    EXPECT_FALSE(con.cursor_visible);
    ASSERT_EQ(con.frames.size(), 1u);
    EXPECT_EQ(con.frames[0].row(4), "第二章节:暂未解锁(1/9)");
}

}  // namespace
}  // namespace liguang::testing
