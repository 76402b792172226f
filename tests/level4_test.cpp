/*
 * Plays level 4, a 15 by 15 room whose spike rows close in from top and bottom by one row with
 * each key press, and checks the frames drawn along the way. Frame 0 is the room before any key,
 * so without a story the frame with index n shows the state after n presses. The expected spike
 * rows are computed from that count, starting one row further in on normal. The ways out are
 * parameterised and played twice, because the award belongs to the first clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_test.h"
#include "progress/state.h"
#include "screen_reading.h"

namespace liguang::testing {
namespace {

constexpr int grid_rows = 15;

const std::string spike_row_text = "刺刺刺刺刺刺刺刺刺刺刺刺刺刺刺";
const std::string death = "你被尖刺扎成了刺猬,通关失败";
const std::string back_home = "按任意键返回首页";
const std::string award = "恭喜获得:[金币]x10";
const std::string tv_found = "你发现了一台电视,按E键和电视交互";
const std::string tv_message = "电视里正在播放一段知名哲学家铎叔的名言:一加一等于三";
const std::string tv_hint = "(提示:得数是一条关键线索)";
const std::string achievement = "恭喜解锁成就:[数学天才!]";
const std::string walls_stopped = "慢慢靠近的墙壁似乎停下了......";

// The header lines come first; the room's 15 rows are the last of the screen.
GridView room_of(const Screen& screen) { return grid_at_bottom(screen, grid_rows, 15); }

// A row counts only when all 15 cells are spikes, so a row that still shows the player or a side
// wall is left out. The result is in ascending order, which the comparisons with spikes_between
// rely on.
std::vector<int> spike_rows(const Screen& screen)
{
    std::vector<int> found;
    for (int row = 0; row < grid_rows; ++row)
        if (room_of(screen).row(row) == spike_row_text) found.push_back(row);
    return found;
}

// The rows 0..top and bottom..14.
std::vector<int> spikes_between(int top, int bottom)
{
    // For top 2 and bottom 12 this gives 0, 1, 2, 12, 13, 14. After n closing passes the arguments
    // are start + n and 14 - start - n, with start 1 on normal and 0 otherwise.
    std::vector<int> rows;
    for (int row = 0; row < grid_rows; ++row)
        if (row <= top || row >= bottom) rows.push_back(row);
    return rows;
}

class Level4Test : public LevelTest {
protected:
    Level4Test() : LevelTest(4, 3) {}
};

TEST_F(Level4Test, DrawsTheRoomWithItsSpikeRowsInTheirColours)
{
    struct Case {
        int difficulty;
        std::vector<int> spikes;
    };
    const Case cases[] = {{1, {0, 14}}, {2, {0, 1, 13, 14}}, {3, {0, 14}}};
    for (const Case& c : cases) {
        play(c.difficulty, Keys{});
        const Screen& room = last();
        EXPECT_EQ(room_of(room).top, 1) << c.difficulty;
        EXPECT_EQ(room.row(0), "") << "the empty header line";
        EXPECT_EQ(spike_rows(room), c.spikes) << c.difficulty;
        EXPECT_EQ(room.attr_of(1, spike_row_text), grey);
        // This fixes the positions the key scripts depend on: the door at (7,1), the player at
        // (7,9) and the TV at (7,11). With one header line above the room, row 7 is screen row 8
        // in the colour checks.
        EXPECT_EQ(room_of(room).row(7), "墙门              我  电    墙");
        EXPECT_EQ(room.attr_of(8, "墙"), bright_magenta);
        EXPECT_EQ(room.attr_of(8, "门"), bright_blue);
        EXPECT_EQ(room.attr_of(8, "我"), white);
        EXPECT_EQ(room.attr_of(8, "电"), bright_green);
        EXPECT_EQ(room_of(room).row(4), "墙                          墙");
    }
}

TEST_F(Level4Test, EveryKeyPressClosesTheWallsUntilTheSpikesReachThePlayer)
{
    struct Case {
        int difficulty;
        int passes;  // passes survived standing on row 7
    };
    // The player dies when the upper edge reaches row 7: from row 0 that takes 7 presses, from row
    // 1 on normal only 6. The extra frame in the size check below is the death screen.
    const Case cases[] = {{1, 7}, {2, 6}, {3, 7}};
    for (const Case& c : cases) {
        start_over();
        // B does nothing in this level, so each press is a pure pass of the walls. Twenty are more
        // than any difficulty survives.
        ASSERT_TRUE(play(c.difficulty, repeat("B", 20))) << c.difficulty;
        ASSERT_EQ(con.frames.size(), static_cast<size_t>(c.passes) + 1) << c.difficulty;
        int start = c.difficulty == 2 ? 1 : 0;
        for (int pass = 0; pass < c.passes; ++pass)
            EXPECT_EQ(spike_rows(con.frames[static_cast<size_t>(pass)]), spikes_between(start + pass, 14 - start - pass))
                << c.difficulty << " pass " << pass;
        // The fatal pass is drawn and replaced by the message without a wait.
        const Screen& fatal = con.wiped.back();
        EXPECT_EQ(room_of(fatal).row(7), spike_row_text);
        EXPECT_TRUE(room_of(fatal).find("我").empty());
        EXPECT_EQ(last().text(), (Keys{death, back_home}));
        EXPECT_EQ(last().attr_of(0, death), yellow);
        EXPECT_EQ(last().attr_of(1, back_home), yellow);
        EXPECT_EQ(con.attr, white);
        EXPECT_TRUE(con.sleeps.empty()) << "the death message is not typed out";
        expect_record(3, 0, "");
    }
}

TEST_F(Level4Test, MovesWithoutWallsInColumnsOneToThirteen)
{
    struct Move {
        std::string keys;
        Pos to;
    };
    // The keys 1, 1, 3 come first because they stop the walls at rows 2 and 12; otherwise the long
    // walk would end in the spikes. The walk then uses row 6, where neither the TV nor the door of
    // row 7 can interfere.
    std::vector<Move> moves = {{"1", {7, 9}},   {"1", {7, 9}}, {"3", {7, 9}},  // the walls stop
                               {"A+D", {7, 9}}, {"S", {8, 9}}, {"W+A", {7, 8}}, {"W", {6, 8}}};
    for (int col = 9; col <= 13; ++col) moves.push_back({"D", {6, col}});
    moves.push_back({"D", {6, 13}});
    // At the right limit the order within the chord shows: A goes to column 12 and D back to 13,
    // whereas D first would be blocked and leave the player at 12. At column 1 the A is blocked,
    // so the same chord ends at 2.
    moves.push_back({"A+D", {6, 13}});  // A comes first
    for (int col = 12; col >= 1; --col) moves.push_back({"A", {6, col}});
    moves.push_back({"A", {6, 1}});
    moves.push_back({"A+D", {6, 2}});
    Keys keys;
    for (const Move& move : moves) keys.push_back(move.keys);
    ASSERT_FALSE(play(1, keys));
    ASSERT_EQ(con.frames.size(), moves.size() + 1);
    for (size_t pass = 0; pass < moves.size(); ++pass)
        EXPECT_EQ(room_of(con.frames[pass + 1]).player(), moves[pass].to) << pass << " " << moves[pass].keys;
}

TEST_F(Level4Test, EasySumStopsTheWallsInThePassThatCompletesIt)
{
    // The two 1s move the spikes to rows 2 and 12, and the pass with the 3 no longer moves them.
    // Ten idle passes follow, then four W steps reach row 3 in frame 17. The fifth W enters row 2
    // and kills, and Enter answers the death screen, which is frame 18.
    ASSERT_TRUE(play(1, Keys{"1", "1", "3"} + repeat("B", 10) + repeat("W", 5) + Keys{"Enter"}));
    ASSERT_EQ(con.frames.size(), 19u);
    EXPECT_EQ(spike_rows(con.frames[2]), spikes_between(2, 12));
    for (size_t pass = 3; pass < 14; ++pass) {
        EXPECT_EQ(spike_rows(con.frames[pass]), spikes_between(2, 12)) << pass;
        EXPECT_EQ(con.frames[pass].row(0), walls_stopped) << pass;
        EXPECT_EQ(con.frames[pass].attr_of(0, walls_stopped), bright_green);
    }
    // The walls stay put, but walking into them still kills; on the limit
    // row the stopped-walls line gives way.
    EXPECT_EQ(room_of(con.wiped.back()).row(2), spike_row_text);
    EXPECT_EQ(con.wiped.back().row(0), "");
    EXPECT_EQ(room_of(con.frames[17]).player(), (Pos{3, 9}));
    EXPECT_EQ(last().row(0), death);
}

TEST_F(Level4Test, KeysOutsideTheirDifficultyOrConditionChangeNothing)
{
    struct Case {
        int difficulty;
        Keys keys;
        bool duo_called;
    };
    // clang-format off
    const Case cases[] = {
        {2, {"1", "1", "3"}, false},  // the sum counts on easy only
        {3, {"1", "1", "3"}, false},
        {1, {"D", "D", "E", "2"}, false},  // 铎叔 is called on normal only
        {3, {"D", "D", "E", "2"}, false},
        {2, {"D", "D", "2", "E"}, false},  // 2 before the TV's message
        {1, {"K", "K", "K"}, false},
        {2, {"D", "D", "E", "2", "K"}, true},  // K off 铎叔's cell
    };
    // clang-format on
    for (const Case& c : cases) {
        start_over();
        ASSERT_FALSE(play(c.difficulty, c.keys));
        int start = c.difficulty == 2 ? 1 : 0;
        // Every key costs a pass even when it has no effect. The longest case, five keys on
        // normal, brings the upper spikes to row 6, one short of the player, so all these plays
        // are still running at the end.
        int passes = static_cast<int>(c.keys.size());
        const Screen& now = last();
        EXPECT_EQ(spike_rows(now), spikes_between(start + passes, 14 - start - passes)) << c.keys.size();
        EXPECT_EQ(now.row_of("机") >= 0, c.duo_called);
        EXPECT_EQ(now.row_of("投诉") >= 0, c.duo_called);
        EXPECT_EQ(now.row_of(walls_stopped), -1);
    }
}

TEST_F(Level4Test, NormalCallsDuoAndRemovesHimInExactlySixPasses)
{
    // There is no pass to spare: after five keys the spikes fill rows 0 to 6 and 8 to 14, and the
    // sixth would close row 7. K has to win in that same pass, before the spikes kill.
    ASSERT_TRUE(play(2, Keys{"D", "D", "E", "2", "A", "K", "Enter"}));
    ASSERT_EQ(con.frames.size(), 7u);
    EXPECT_EQ(con.frames[2].row(0), tv_found);
    EXPECT_EQ(con.frames[3].row(0), tv_message);
    EXPECT_EQ(con.frames[3].row(1), tv_hint);
    EXPECT_EQ(con.frames[3].attr_of(2, achievement), bright_green);
    const Screen& called = con.frames[4];
    EXPECT_EQ(called.row(0), "听了铎叔的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉");
    EXPECT_EQ(called.attr_of(0, "听了铎叔"), bright_green);
    EXPECT_EQ(room_of(called).row(7), "墙门                机我    墙");
    EXPECT_EQ(called.attr_of(room_of(called).top + 7, "机"), green);
    EXPECT_EQ(con.frames[5].row(0), "你掏出手机,却发现电视里的铎叔凭空出现了!");
    EXPECT_EQ(room_of(con.frames[5]).player(), (Pos{7, 10}));
    EXPECT_EQ(spike_rows(con.frames[5]), spikes_between(6, 8));
    EXPECT_EQ(last().row(0), "你开始和发表离谱言论的铎叔争论,但他坚持不听");
    EXPECT_EQ(last().row(5), award);
}

TEST_F(Level4Test, HardLetsThePlayerThroughInTheTvColumnOnly)
{
    // Column 3 is the farthest that can be tested to the left: six steps from column 9, with the
    // seventh pass being the fatal one.
    for (int col = 3; col <= 13; ++col) {
        start_over();
        Keys keys = col < 9 ? repeat("A", 9 - col) : repeat("D", col - 9);
        // Pads the walk to seven keys, so the spikes close row 7 in the same pass for each column.
        // Column 11 needs two D and five E, column 3 six A and one E.
        keys = keys + repeat("E", 7 - static_cast<int>(keys.size())) + repeat("Enter", 3);
        ASSERT_TRUE(play(3, keys)) << col;
        ASSERT_EQ(con.frames.size(), 8u) << col;
        EXPECT_EQ(room_of(con.frames[6]).player(), (Pos{7, col}));
        if (col == 11)
            EXPECT_EQ(last().row(0), "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去") << col;
        else
            EXPECT_EQ(last().row(0), death) << col;
    }
}

TEST_F(Level4Test, TheAchievementIsAnnouncedOnlyTheFirstTime)
{
    // E does nothing until the TV has been found.
    ASSERT_TRUE(play(1, Keys{"E", "D", "D", "E", "B", "Ctrl+Z"}));
    ASSERT_EQ(con.frames.size(), 6u);
    EXPECT_EQ(con.frames[1].row(0), "");
    EXPECT_EQ(con.frames[3].row(0), tv_found);
    EXPECT_EQ(con.frames[3].attr_of(0, tv_found), bright_green);
    // Dropping the start frame shifts the indexes by one: frames[3] is now the screen after the
    // second E, and frames[4] the one after B, where the announcement is gone but the message
    // stays.
    con.frames.erase(con.frames.begin());
    const Screen& first = con.frames[3];
    EXPECT_EQ(first.text()[0], tv_message);
    EXPECT_EQ(first.text()[1], tv_hint);
    EXPECT_EQ(first.row(2), achievement);
    EXPECT_EQ(first.attr_of(2, achievement), bright_green);
    EXPECT_EQ(con.frames[4].row(1), tv_hint);
    EXPECT_EQ(con.frames[4].row_of(achievement), -1);
    EXPECT_EQ(ac[0], 1);

    // Leaving keeps it; a new play shows the message without the line.
    ASSERT_TRUE(play(1, Keys{"D", "D", "E", "Ctrl+Z"}));
    // There is no start_over before this play, so the achievement earned in the first is still
    // held. That is what must keep the line from showing again.
    ASSERT_EQ(con.frames.size(), 4u);
    EXPECT_EQ(con.frames[3].row(1), tv_hint);
    EXPECT_EQ(con.frames[3].row_of(achievement), -1);
    EXPECT_EQ(ac[0], 1);
    EXPECT_EQ(cs[1], 3);
    EXPECT_FALSE(has_file("userdata.txt"));
}

TEST_F(Level4Test, EasyStoppedWallsHideTheTvMessage)
{
    // The sum is completed before E is pressed on the TV, so the stopped-walls line keeps its
    // place and E neither shows the message nor unlocks the achievement.
    ASSERT_FALSE(play(1, Keys{"D", "D", "1", "1", "3", "E", "B"}));
    EXPECT_EQ(last().row(0), walls_stopped);
    EXPECT_EQ(last().row_of(tv_message), -1);
    EXPECT_EQ(ac[0], 0);
}

struct Way {
    const char* name;
    int difficulty;
    Keys keys;
    std::string narration;  // its first line
    bool achievement;
};

// GoogleTest finds this overload through the namespace of Way, so it has to stay beside the type.
// A failing case is then reported by its name.
void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

class Level4WaysOut : public Level4Test, public ::testing::WithParamInterface<Way> {};

TEST_P(Level4WaysOut, EndInSuccessWithTheAwardOnTheFirstClearOnly)
{
    const Way& way = GetParam();
    win_twice(way.difficulty, way.keys, [&](bool first) {
        const Screen& end = last();
        EXPECT_EQ(end.row(0), way.narration);
        EXPECT_EQ(end.attr_of(0, way.narration), bright_magenta);
        EXPECT_EQ(end.text().back(), back_home);
        EXPECT_EQ(ac[0], way.achievement ? 1 : 0);
        if (first) {
            EXPECT_GE(end.row_of(award), 0);
            // The restart code also covers the achievements, so a way that passes through the TV's
            // message expects a different code from one that does not.
            expect_record(4, 10, code_for(10, 4, {way.achievement ? 1 : 0, 0, 0}));
        } else {
            EXPECT_EQ(end.row_of(award), -1);
            expect_record(4, 0, "");
        }
    });
}

const std::string easy_escape = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
const std::string hard_escape = "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去";

// Eight A lead from column 9 to the door at column 1, ten from the TV at column 11.
// HardWaitsInTheTvColumn uses seven keys that leave the player on row 7 until the spikes arrive.
// In HardWalksIntoTheSpikes the fifth key puts the player on row 4 while the spikes reach row 5.
// The name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Level4, Level4WaysOut,
    ::testing::Values(
        Way{"EasySumThenDoor", 1, Keys{"1", "1", "3"} + repeat("A", 8), easy_escape, false},
        Way{"EasyTvThenSum", 1, Keys{"D", "D", "E", "1", "1", "3"} + repeat("A", 10), easy_escape, true},
        Way{"NormalKillsDuo", 2, {"D", "D", "E", "2", "A", "K"}, "你开始和发表离谱言论的铎叔争论,但他坚持不听", true},
        Way{"HardWaitsInTheTvColumn", 3, {"D", "D", "B", "E", "W+S", "Space", "Numpad4"}, hard_escape, true},
        Way{"HardWalksIntoTheSpikes", 3, {"D", "D", "W", "W", "W"}, hard_escape, false}),
    [](const ::testing::TestParamInfo<Way>& way) { return std::string(way.param.name); });

TEST_F(Level4Test, CtrlZLeavesAtOnce)
{
    // The two frames are the start and the one after D; leaving draws no further screen.
    ASSERT_TRUE(play(2, Keys{"D", "Ctrl+Z"}));
    EXPECT_EQ(con.frames.size(), 2u);
    expect_record(3, 0, "");
}

TEST_F(Level4Test, TheOpeningStoryCountsTheStepsOfItsDifficulty)
{
    struct Case {
        int difficulty;
        int progress;
        std::string steps;  // "" when no story plays
    };
    const Case cases[] = {
        {1, 3, "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里"},
        {2, 3, "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里"},
        {3, 3, "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里"},
        {2, 4, ""},
    };
    for (const Case& c : cases) {
        start_over();
        // Set after start_over, so that the play sees these values. The story appears at progress
        // 3 and is skipped at 4, where the level has already been cleared.
        hide_story = 0;
        cs[1] = c.progress;
        EXPECT_FALSE(play(c.difficulty, Keys{"Enter"}));
        const Screen& first = at(0);
        if (c.steps.empty()) {
            EXPECT_EQ(first.row(0), "");
            EXPECT_EQ(spike_rows(first).size(), 4u);
            continue;
        }
        EXPECT_EQ(first.row(0), "你发现自己居然回到了自己的房间里");
        EXPECT_EQ(first.row(2), c.steps);
        EXPECT_EQ(first.row(3), "请动动你聪明的脑袋,尽快离开这里吧!");
        EXPECT_EQ(first.row(4), "");
        EXPECT_EQ(first.row(5), "按任意键继续游戏");
        // The Enter that closes the story is not a pass: the room still has its starting spikes,
        // four rows on normal and two otherwise.
        EXPECT_EQ(spike_rows(con.frames[1]).size(), c.difficulty == 2 ? 4u : 2u);
    }
}

}  // namespace
}  // namespace liguang::testing
