// A save code that cannot be written to userdata.txt: the player is told so
// in bright red, with the reason and the code to note down, and the screen
// waits for a key; from the home screen's key 0 and from a level's first clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "menus/home.h"
#include "progress/state.h"
#include "screen_expectation.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

const std::string failed_line = "存档失败:userdata.txt写不进去(有一个同名的文件夹)";
const std::string note_line = "请记下你的存档码:";

class SaveFailureTest : public GameTest {
protected:
    // A folder where the save file should be: every system refuses to
    // replace it with a file, even for root.
    void block_the_save() { std::filesystem::create_directory(dir / "userdata.txt"); }
};

TEST_F(SaveFailureTest, KeyZeroShowsTheFailureTheReasonAndTheCodeThenWaitsForAKey)
{
    coin = 30;
    cs[1] = 2;
    const std::string code = code_for(30, 2);
    block_the_save();
    con.press({"0", "X"});
    home_pass(con);

    ASSERT_EQ(con.frames.size(), 2u) << "the menu's wait, then the failure's own";
    // Right below the version line, in bright red, and no word of success.
    EXPECT_TRUE(shows_screen(con.frames[1], R"(
{110:◎}{109:新}{96:·}{97:砾}{99:光}{110:迷}{99:阵}{97:记◎}
{71:祝大家2026马年快乐!}
{8:请选择想要游玩的章节:}
{12:第一章节:矩阵探秘(冒险中)}
{8:第二章节:暂未解锁(2/9)}
成就列表:按下数字9查看
{6:按字母S进入嘟噜的良心商店!}

{9:想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!}
{14:冷知识:按下Ctrl+E即可进入控制台!}
{13:按数字0对游戏进度进行存档}
{13:温馨提示:存档码输错了怎么办?进入控制台进行调整!}

{14:当前版本:v1.0.1}
{12:存档失败:userdata.txt写不进去(有一个同名的文件夹)}
{12:请记下你的存档码:)" + code + R"(}
{12:按任意键继续游戏}
)"));
    EXPECT_TRUE(con.sleeps.empty()) << "a key, not a second, ends it";
    EXPECT_EQ(con.attr, white);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "userdata.txt"));
    EXPECT_FALSE(has_file("userdata.txt.tmp")) << "no temporary file left behind";
}

TEST_F(SaveFailureTest, ASaveThatWorksAfterAFailureShowsAsAlways)
{
    block_the_save();
    con.press({"0", "X"});
    home_pass(con);
    std::filesystem::remove(dir / "userdata.txt");

    con.press({"0"});
    home_pass(con);
    EXPECT_EQ(file("userdata.txt"), code_for(0, 0));
    EXPECT_EQ(con.screen.row(14), "./file/userdata.txt修改已生效:" + code_for(0, 0));
    EXPECT_EQ(con.screen.row(15), "");
    EXPECT_EQ(con.sleeps, std::vector<int>{1000});
}

TEST_F(SaveFailureTest, AFirstClearThatCannotBeSavedShowsTheCodeBeforeItsWait)
{
    block_the_save();
    difficulty = 2;
    hide_story = 1;
    // Round to the door, thrown back by it, straight back to kick it open.
    con.press(keys("S*3 D*5 S D*2 S*2 A*3 S A*4 S A*4 Enter"));
    ASSERT_TRUE(run([&] { case1(con); }));
    ASSERT_TRUE(con.pending.empty());

    const Screen& ending = con.frames.back();
    const int award = ending.row_of("恭喜获得:[金币]x10");
    ASSERT_GE(award, 0);
    EXPECT_EQ(ending.row(award + 1), failed_line);
    EXPECT_EQ(ending.row(award + 2), note_line + code_for(10, 1));
    EXPECT_EQ(ending.attr_of(award + 1, failed_line), bright_red);
    EXPECT_EQ(ending.height(), award + 3) << "the level's own wait follows";
    EXPECT_EQ(cs[1], 1) << "the progress is kept for this run";
    EXPECT_EQ(coin, 10);
}

TEST_F(SaveFailureTest, ATemporaryLinkLeftBesideTheSaveIsNotWrittenThrough)
{
    const std::filesystem::path elsewhere = dir / "elsewhere.txt";
    write_file("elsewhere.txt", "keep");
    std::error_code refused;
    std::filesystem::create_symlink(elsewhere, dir / "userdata.txt.tmp", refused);
    if (refused) GTEST_SKIP() << "no symbolic links here";
    con.press({"0"});
    home_pass(con);
    EXPECT_EQ(file("elsewhere.txt"), "keep");
    EXPECT_EQ(file("userdata.txt"), code_for(0, 0));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "userdata.txt"));
}

}  // namespace
}  // namespace liguang::testing
