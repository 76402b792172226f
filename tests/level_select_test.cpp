// The chapter-1 level select: its lines by progress, its key chain, the
// difficulty banner and the way back to the home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test.h"
#include "menus/home.h"
#include "menus/screens.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

// One expected line of the screen with the colour of its text.
struct Shown {
    std::string text;
    int attr;
};

constexpr int cleared = bright_green;
constexpr int in_progress = bright_red;
// The list's title and its challenge line share this grey, so the colour alone does not mean a
// locked level.
constexpr int locked = grey;

// Runs the level select on a fake console and reads back what it recorded. Keys are queued with
// press before run, a frame is kept at each key wait, and the screen during a pause is kept in
// sleep_frames. The records grow from run to run, so a test that loops over cases clears those it
// counts or indexes.
class LevelSelectTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        hide_story = 1;  // a level started here waits on its map at once
    }

    // How many of the frames show the level list.
    int lists_drawn() const
    {
        // The title in row 0 tells a list from a frame that a started level leaves behind.
        int lists = 0;
        for (const Screen& frame : con.frames)
            if (frame.row(0) == "开始冒险吧!") ++lists;
        return lists;
    }

    // The screen during the 3 s wait of the banner, or null when none.
    const Screen* banner() const
    {
        // sleeps and sleep_frames run in step, so the index of the 3000 ms pause also finds its
        // screen. The pointer leads into sleep_frames and goes stale once that is cleared or
        // grows.
        for (size_t i = 0; i < con.sleeps.size(); ++i)
            if (con.sleeps[i] == 3000) return &con.sleep_frames[i];
        return nullptr;
    }
};

// With progress p, levels 1 to p are cleared, level p + 1 is in progress and the rest are locked.
// At 3 the fourth level is red; at 7 none is. show_all_levels reveals the names of locked levels
// and of the challenge but leaves them grey.
TEST_F(LevelSelectTest, ListsTheLevelsByProgress)
{
    struct Case {
        int progress;
        int show_all;
        std::vector<Shown> levels;
        std::string challenge;
    };
    const std::string challenge_hidden = "挑战关卡I:暂未制作,敬请期待!";
    const std::string challenge_named = "挑战关卡I:拼手速大战!(敬请期待)";
    // clang-format off
    const Case cases[] = {
        {0, 0,
         {{"第一关:初探矩阵(冒险中)", in_progress}, {"第二关:暂未解锁", locked}, {"第三关:暂未解锁", locked},
          {"第四关:暂未解锁", locked}, {"第五关:暂未解锁", locked}, {"第六关:暂未解锁", locked},
          {"第七关:暂未解锁", locked}},
         challenge_hidden},
        {3, 0,
         {{"第一关:初探矩阵", cleared}, {"第二关:千万别手欠!", cleared}, {"第三关:我的密码!", cleared},
          {"第四关:两面夹击(冒险中)", in_progress}, {"第五关:暂未解锁", locked}, {"第六关:暂未解锁", locked},
          {"第七关:暂未解锁", locked}},
         challenge_hidden},
        {3, 1,
         {{"第一关:初探矩阵", cleared}, {"第二关:千万别手欠!", cleared}, {"第三关:我的密码!", cleared},
          {"第四关:两面夹击(冒险中)", in_progress}, {"第五关:天黑请闭眼", locked}, {"第六关:防不胜防!", locked},
          {"第七关:千万别手欠2(boss!)", locked}},
         challenge_named},
        {6, 0,
         {{"第一关:初探矩阵", cleared}, {"第二关:千万别手欠!", cleared}, {"第三关:我的密码!", cleared},
          {"第四关:两面夹击", cleared}, {"第五关:天黑请闭眼", cleared}, {"第六关:防不胜防!", cleared},
          {"第七关:千万别手欠2(boss挑战中!)", in_progress}},
         challenge_hidden},
        {7, 1,
         {{"第一关:初探矩阵", cleared}, {"第二关:千万别手欠!", cleared}, {"第三关:我的密码!", cleared},
          {"第四关:两面夹击", cleared}, {"第五关:天黑请闭眼", cleared}, {"第六关:防不胜防!", cleared},
          {"第七关:千万别手欠2(boss!)", cleared}},
         challenge_named},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "progress " << c.progress << ", show_all_levels " << c.show_all);
        cs[1] = c.progress;
        show_all_levels = c.show_all;
        // The list must be drawn exactly once per case, so frames of the case before have to go.
        con.frames.clear();
        con.press({"B"});
        ASSERT_TRUE(run([&] { ch_case1(con); }));
        ASSERT_EQ(con.frames.size(), 1u);
        const Screen& list = con.frames[0];

        std::vector<Shown> expected = {{"开始冒险吧!", locked}};
        expected.insert(expected.end(), c.levels.begin(), c.levels.end());
        expected.push_back({c.challenge, locked});
        // The blank row has no text whose colour could be looked up; its 0 fills the field and is
        // skipped below.
        expected.push_back({"", 0});
        expected.push_back({"温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!", bright_magenta});
        expected.push_back({"如果想游玩关卡,请按下关卡编号+3对应的数字按键", bright_blue});
        expected.push_back({"小贴士:单击按键B即可返回首页!", bright_blue});
        // One title, seven levels, the challenge, a blank and three hints make 13 rows. The check
        // stops the test here, because the loop uses the screen's rows to index expected.
        ASSERT_EQ(list.height(), static_cast<int>(expected.size()));
        for (int r = 0; r < list.height(); ++r) {
            const Shown& line = expected[static_cast<size_t>(r)];
            EXPECT_EQ(list.row(r), line.text);
            if (!line.text.empty()) {
                EXPECT_EQ(list.attr_of(r, line.text), line.attr) << line.text;
            }
        }
        EXPECT_EQ(con.attr, white);
    }
}

// The key is the level number plus 3, so 4 to 9 start levels 1 to 6 and 0 stands in for 10, level
// 7. A level starts when its number is at most progress + 1. With several keys held, a locked
// level is passed over and B counts last.
TEST_F(LevelSelectTest, DigitsStartReachedLevelsFirstAndBGoesBack)
{
    struct Case {
        int progress;
        std::string keys;
        std::string started;  // the level named by the banner, "" for none
        int lists;            // level lists drawn before the screen returned
    };
    // With progress 3, 8+5 skips locked level 5 and starts level 2. With progress 7, 0+4 starts
    // level 1 although level 7 is open too, so 4 is looked at before 0. With progress 0, 5+9+0+B
    // finds three locked levels and goes back.
    const Case cases[] = {
        {0, "4", "第一关:初探矩阵", 1},
        {0, "4+B", "第一关:初探矩阵", 1},
        {0, "5", "", 3},
        {0, "6", "", 3},
        {0, "7", "", 3},
        {0, "8", "", 3},
        {0, "9", "", 3},
        {0, "0", "", 3},
        {0, "0+B", "", 1},
        {0, "5+9+0+B", "", 1},
        {0, "1", "", 3},
        {1, "5", "第二关:千万别手欠!", 1},
        {1, "6", "", 3},
        {3, "7", "第四关:两面夹击", 1},
        {3, "8", "", 3},
        {3, "8+5", "第二关:千万别手欠!", 1},
        {3, "4", "第一关:初探矩阵", 1},
        {5, "9", "第六关:防不胜防!", 1},
        {6, "0", "第七关:千万别手欠2(boss!)", 1},
        {7, "0+4", "第一关:初探矩阵", 1},
        {7, "8", "第五关:天黑请闭眼", 1},
        {7, "B", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "progress " << c.progress << ", keys " << c.keys);
        cs[1] = c.progress;
        con.frames.clear();
        con.sleeps.clear();
        con.sleep_frames.clear();
        // A started level or an early B returns before the queue is empty, and the leftover keys
        // would otherwise be the next case's first input.
        con.pending.clear();
        // The Ctrl+Z leaves a started level; otherwise it only redraws.
        con.press({c.keys, "Ctrl+Z", "B"});
        ASSERT_TRUE(run([&] { ch_case1(con); }));
        EXPECT_EQ(lists_drawn(), c.lists);
        if (c.started.empty()) {
            EXPECT_EQ(banner(), nullptr);
        } else {
            // The test has to stop here on null, as the next line reads through the pointer.
            ASSERT_NE(banner(), nullptr);
            EXPECT_EQ(banner()->row(2), c.started);
        }
    }
}

TEST_F(LevelSelectTest, TheBannerShowsTheModeAndRatingForThreeSeconds)
{
    struct Case {
        int progress;
        std::string key;
        int difficulty;
        std::vector<Shown> lines;  // below the title banner
    };
    const Shown level1 = {"第一关:初探矩阵", white};
    const Shown level7 = {"第七关:千万别手欠2(boss!)", white};
    const Shown starts = {"游戏将在3秒后开始", cyan};
    const Shown full_screen = {"提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!", cyan};
    // Level 7 shows this rating in all three modes, and it also has the extra full-screen line.
    const Shown level7_rating = {"综合难度:????? 坑人指数:?????", bright_magenta};
    // clang-format off
    const Case cases[] = {
        {0, "4", 1, {level1, {"简单模式", bright_green}, {"综合难度:1.0 坑人指数:0.5", bright_magenta}, starts}},
        {0, "4", 2, {level1, {"普通模式", yellow}, {"综合难度:1.0 坑人指数:0.6", bright_magenta}, starts}},
        {0, "4", 3, {level1, {"困难模式", bright_red}, {"综合难度:1.0 坑人指数:0.6", bright_magenta}, starts}},
        {7, "4", 2, {level1, {"普通模式", yellow}, {"综合难度:1.0 坑人指数:0.6", bright_magenta}, starts}},
        {6, "0", 1, {level7, {"简单模式", bright_green}, level7_rating, starts, full_screen}},
        {6, "0", 2, {level7, {"普通模式", yellow}, level7_rating, starts, full_screen}},
        {7, "0", 3, {level7, {"困难模式", bright_red}, level7_rating, starts, full_screen}},
        {4, "8", 1, {{"第五关:天黑请闭眼", white}, {"简单模式", bright_green}, {"综合难度:1.1 坑人指数:0.9", bright_magenta}, starts}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << ", difficulty " << c.difficulty);
        cs[1] = c.progress;
        difficulty = c.difficulty;
        con.sleeps.clear();
        con.sleep_frames.clear();
        // Drops keys the previous case did not use, so the digit is the first key read.
        con.pending.clear();
        con.press({c.key, "Ctrl+Z"});
        ASSERT_TRUE(run([&] { ch_case1(con); }));
        ASSERT_FALSE(con.sleeps.empty());
        EXPECT_EQ(con.sleeps[0], 3000) << "the banner's wait comes first";
        const Screen& banner = con.sleep_frames[0];
        EXPECT_EQ(banner.row(0), "◎新·砾光迷阵记◎");
        EXPECT_EQ(banner.row(1), "祝大家2026马年快乐!");
        // The title banner fills rows 0 and 1. Four lines below it make six rows, and level 7's
        // fifth line makes seven.
        ASSERT_EQ(banner.height(), 2 + static_cast<int>(c.lines.size()));
        EXPECT_EQ(banner.row(2), c.lines[0].text);
        EXPECT_EQ(banner.attr_of(2, c.lines[0].text), c.lines[0].attr);
        // Row 3 is one line in two colours, a grey label followed by the mode, so lines[1] holds
        // the mode alone and both parts are checked separately.
        EXPECT_EQ(banner.row(3), "当前难度:" + c.lines[1].text);
        EXPECT_EQ(banner.attr_of(3, "当前难度:"), grey);
        EXPECT_EQ(banner.attr_of(3, c.lines[1].text), c.lines[1].attr);
        for (size_t i = 2; i < c.lines.size(); ++i) {
            // Entry i of lines stands on row i + 2; entries 0 and 1 were checked above.
            const int r = static_cast<int>(i) + 2;
            EXPECT_EQ(banner.row(r), c.lines[i].text);
            EXPECT_EQ(banner.attr_of(r, c.lines[i].text), c.lines[i].attr);
        }
    }
}

TEST_F(LevelSelectTest, TheHomeScreenComesBackStraightAfterALevel)
{
    struct Case {
        const char* how;
        int difficulty;
        std::vector<std::string> level_keys;
    };
    // Wins level 1 through the whole flow. The closing Enter is part of the way, since the queue
    // must be empty when the pass returns.
    const std::vector<std::string> kick_the_door = {"S", "S", "S", "D", "D", "D", "D", "D", "S",
                                                    "D", "D", "S", "S", "A", "A", "A", "S", "A",
                                                    "A", "A", "A", "S", "A", "A", "A", "A", "Enter"};
    const Case cases[] = {
        {"left with Ctrl+Z", 2, {"Ctrl+Z"}},
        {"won by the kick", 2, kick_the_door},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        difficulty = c.difficulty;
        con.frames.clear();
        // 1 opens the chapter on the home screen and 4 starts level 1 from the list; the level's
        // own keys must follow in the same queue.
        con.press({"1", "4"});
        con.press(c.level_keys);
        ASSERT_TRUE(run([&] { home_pass(con); }));
        // An empty queue shows that the keys were used up inside this one pass, with none left for
        // a later screen.
        EXPECT_TRUE(con.pending.empty());
        ASSERT_GE(con.frames.size(), 3u);
        EXPECT_GE(con.frames[0].row_of("请选择想要游玩的章节:"), 0);
        EXPECT_EQ(con.frames[1].row(0), "开始冒险吧!");
        // A second list here would mean that the level returned to the level select and not past
        // it to the home screen.
        EXPECT_EQ(lists_drawn(), 1);
    }
    // The loop does not set progress itself, so the 1 comes from the level that was won.
    EXPECT_EQ(cs[1], 1);
}

}  // namespace
}  // namespace liguang::testing
