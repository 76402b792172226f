/*
 * Plays level 2 from key scripts and checks its three rules in turn, together with every
 * narration, teleport and ending reached on the way. A play starts under rule 1, moves to rule 2
 * at the foot of column 1, and reaches rule 3 through T or the letters of kill, depending on the
 * difficulty. Narrations and endings wait for a key, so scripts carry an Enter after each. `play`
 * tells whether the level ended; the recorded frames then show the map last and the narration just
 * before it.
 */
#include <gtest/gtest.h>

#include "level_test.h"
#include "progress/state.h"
#include "screen_reading.h"

namespace liguang::testing {
namespace {

// The rows of the grid start below the header and an empty line.
constexpr int grid_top = 2;
// A fixed top row is enough because each of the three rules is a single line. It only makes sense
// for frames that show the map, not for narrations.
GridView grid_of(const Screen& frame) { return GridView{frame, grid_top, 12, 12}; }

const std::string rule1 = "任务1:不要向左走!";
const std::string rule2 = "任务2:不要向右走!(提示:和MC指令有关)";
const std::string rule3 = "任务3:不要进门!";

const std::string bump =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
const std::string phantom_block =
    "你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 你试图穿越方块,你成功了, "
    "你在地图的另一个地方出现......";
const std::string paint =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 你的头上鼓起了一个大包,你仔细一看, "
    "发现这面墙上只是涂了一层荧光涂料......";
const std::string anti_cheat =
    "你试图开指令过关,没想到作者开了防作弊系统 看来这个办法是行不通了,你只能另寻他路...... "
    "作者:哈哈,没想到吧!";
const std::string tp_command =
    "因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 你输入了/tp指令来到了门前 "
    "但新的规则却给了你1000点暴击......";
const std::string hollow_walls =
    "你发现了有几堵墙的颜色不正常! 你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
    "你成功了,你来到了地图的另一个地方......";
const std::string kill_command =
    "你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 你赶紧在门前面设置了重生点,"
    "你被瞬间传送到门前 但新的规则却给了你1000点暴击......";
const std::string spike_ending =
    "你试图打破规则向左走,你认为规则很菜, 却忘记了在砾光迷阵记v2.5.0里的惨痛经历 "
    "你被突然出现的尖刺扎成了刺猬 过关失败";
const std::string spring_ending =
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败";
const std::string door_failure =
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 你以葛洛不能理解的角度在矩阵中萨罗回旋 过关失败";
const std::string door_success =
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以葛洛不能理解的角度在矩阵中萨罗回旋 你赶紧跑了出去 已解锁第三关:我的密码!";
const std::string hole_ending = "你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!";

// Key scripts that bring a play into rule 2 at the foot of column 1.
const std::string easy_to_rule2 = "W Enter";
// Eight steps from (1,1) to (9,1), through the hollow walls at (2,1) and (6,1). This works on
// normal and hard only.
const std::string down_to_rule2 = "S*8 Enter";

class Level2Test : public LevelTest {
protected:
    // Level 2, begun with a progress of 1, which is the value that lost or abandoned plays must
    // leave behind.
    Level2Test() : LevelTest(2, 1) {}

    // After a narration's wait the map is drawn again, so the narration itself is one frame back.
    // Two frames must exist, because the unsigned subtraction would wrap around with fewer.
    const Screen& before_last() const { return con.frames[con.frames.size() - 2]; }

    // The first row of every frame that was not a grid: the narrations and
    // endings that the player read, in order.
    std::vector<std::string> narrations_seen() const
    {
        // A frame counts as narration when its top row is none of the three rules. An ending that
        // is recorded twice, as on hard with its two waits, therefore appears twice.
        std::vector<std::string> seen;
        for (const Screen& frame : con.frames) {
            const std::string top = frame.row(0);
            if (top != rule1 && top != rule2 && top != rule3) seen.push_back(top);
        }
        return seen;
    }
};

// Cuts a narration down to what `narrations_seen` records, so that the two can be compared.
std::string first_row(const std::string& narration) { return shown(narration).front(); }

TEST_F(Level2Test, DrawsTheMapWithTheEntryChangesOfEachDifficulty)
{
    // clang-format off
    const std::vector<std::string> normal = {
        "墙樯墙墙墙墙墙墙墙墙墙墙",
        "墙我                  墙",
        "墙墙墙墙墙墙墙墙墙墙  墙",
        "墙                    墙",
        "墙  墙墙墙墙墙墙墙墙墙墙",
        "墙                    墙",
        "墙墙墙墙墙墙墙墙墙墙  墙",
        "墙                    墙",
        "墙  墙墙墙墙墙墙墙墙墙墙",
        "墙                    樯",
        "墙墙墙墙墙墙墙墙墙墙门墙",
        "墙墙墙墙墙墙墙墙墙墙墙墙",
    };
    // clang-format on
    struct Case {
        int difficulty;
        int column1_colour;  // the cells (2,1) and (6,1)
        std::string right_of_last_cell;
    };
    // Easy has solid walls in column 1, the other two have hollow ones in the darker green. The
    // hole at (9,11) has its own character on easy and normal; on hard it is an ordinary wall.
    const Case cases[] = {
        {1, bright_green, "樯"},
        {2, green, "樯"},
        {3, green, "墙"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(play(c.difficulty, "F1"));
        const Screen& frame = con.frames.front();
        EXPECT_EQ(frame.row(0), rule1);
        EXPECT_EQ(frame.attr_of(0, rule1), bright_magenta);
        EXPECT_EQ(frame.row(1), "");
        std::vector<std::string> grid = normal;
        // The last wall character takes three bytes in UTF-8, so exactly those three are replaced.
        // The source must stay in that encoding.
        grid[9].replace(grid[9].size() - 3, 3, c.right_of_last_cell);
        for (int r = 0; r < 12; ++r) EXPECT_EQ(frame.row(grid_top + r), grid[r]) << c.difficulty << " row " << r;
        // A cell is two screen columns wide, so column 1 of the map begins at screen column 2. In
        // the same way 22 is column 11 and 20 is column 10.
        EXPECT_EQ(frame.attr(grid_top + 2, 2), c.column1_colour) << c.difficulty;
        EXPECT_EQ(frame.attr(grid_top + 6, 2), c.column1_colour) << c.difficulty;
        // The hole has the normal wall colour on every difficulty, so only its character gives it
        // away.
        EXPECT_EQ(frame.attr(grid_top + 9, 22), bright_green) << c.difficulty;
        EXPECT_EQ(frame.attr(grid_top + 0, 2), bright_green) << "the fake wall above the start";
        EXPECT_EQ(frame.attr(grid_top + 10, 20), bright_blue) << "the door";
        EXPECT_EQ(frame.attr(grid_top + 1, 2), white) << "the player";
    }
}

TEST_F(Level2Test, EveryWayToWinClearsTheLevelOnItsDifficulty)
{
    struct Way {
        int difficulty;
        std::string script;
        std::vector<std::string> narrations;  // first rows, in order
        std::string ending;
    };
    // The first two reach (9,10) by T and leave through the hole at (9,11) with D. On hard there
    // is no hole, so the letters lead to (9,10) and S goes through the door at (10,10), which on
    // the other difficulties loses.
    const Way ways[] = {
        {1, "W Enter T Enter D", {first_row(phantom_block), first_row(tp_command)}, hole_ending},
        {2, "S*8 Enter T Enter D", {first_row(hollow_walls), first_row(tp_command)}, hole_ending},
        {3, "S*8 Enter K I L L Enter S Enter", {first_row(hollow_walls), first_row(kill_command)}, door_success},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << way.difficulty);
        // The callback runs after each of the two wins and is told whether it was the first. It
        // checks the whole sequence of narrations, then the final screen.
        win_twice(way.difficulty, keys(way.script), [&](bool first) {
            std::vector<std::string> expected = way.narrations;
            expected.push_back(first_row(way.ending));
            // Hard records the ending once with the prompt and once more when that wait is over,
            // hence two equal entries.
            if (way.difficulty == 3) expected.push_back(first_row(way.ending));
            EXPECT_EQ(narrations_seen(), expected);

            const Screen& end = last();
            // Leaves only the callback on failure, not the test, which is enough to keep the row
            // arithmetic below from running on a wrong screen.
            ASSERT_TRUE(shows(end, way.ending));
            int below = lines_of(way.ending);
            if (way.difficulty == 3) {
                // The prompt comes first, with its own wait; the award follows.
                EXPECT_EQ(before_last().row(below), "");
                EXPECT_EQ(before_last().row(below + 1), "通关成功,按任意键回到首页");
                EXPECT_EQ(before_last().row_of("恭喜获得"), -1);
                // Skips the empty row and the prompt, so the award is expected under them. The
                // shift also applies to the second win, where the prompt remains but no award
                // follows.
                below += 2;
            }
            if (first) {
                expect_award(end, below, 10);
                EXPECT_EQ(end.height(), below + 2) << "no prompt after the award";
                expect_record(2, 10, code_for(10, 2));
            } else {
                EXPECT_EQ(end.height(), below);
                expect_record(2, 0, "");
            }
        });
    }
}

TEST_F(Level2Test, EveryFailureEndsWithItsNarrationAndLeavesTheProgress)
{
    struct Case {
        int difficulty;
        std::string script;
        std::string ending;
    };
    // A loses under rule 1 from the start, one step to the right, or after walking through a
    // hollow wall. D loses under rule 2. Under rule 3 the door at (10,10) loses on easy and
    // normal.
    const Case cases[] = {
        {2, "A", spike_ending},
        {1, "D A", spike_ending},
        {3, "S*3 W A", spike_ending},
        {1, "W Enter D", spring_ending},
        {3, "S*8 Enter D", spring_ending},
        {1, "W Enter T Enter S", door_failure},
        {2, "S*8 Enter T Enter S", door_failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ": " << c.script);
        // The added Enter answers the wait after the ending; without it the play could not finish.
        ASSERT_TRUE(play(c.difficulty, c.script + " Enter"));
        ASSERT_TRUE(shows(last(), c.ending));
        const int below = lines_of(c.ending);
        EXPECT_EQ(last().row(below), "");
        EXPECT_EQ(last().row(below + 1), "按任意键回到首页");
        EXPECT_EQ(last().height(), below + 2);
        expect_record(1, 0, "");
    }
}

TEST_F(Level2Test, KeysUnderRuleTwo)
{
    struct Case {
        int difficulty;
        std::string reach;  // into rule 2
        std::string script;
        std::string narration;  // shown by the last key; empty for none
        Pos after;
    };
    const Case cases[] = {
        // A runs into the wall and does not move.
        {2, down_to_rule2, "A", bump, {9, 1}},
        {1, easy_to_rule2, "A", bump, {9, 1}},
        // S never moves: it hurts above a wall, and does nothing above floor.
        {2, down_to_rule2, "S", bump, {9, 1}},
        {2, down_to_rule2, "W W S", "", {7, 1}},
        {1, easy_to_rule2, "S", bump, {9, 1}},
        // W walks back up column 1; on easy the teleport walled off (8,1).
        {2, down_to_rule2, "W*3", "", {6, 1}},
        {1, easy_to_rule2, "W", "", {9, 1}},
        // On hard T meets the anti-cheat and changes nothing.
        {3, down_to_rule2, "T", anti_cheat, {9, 1}},
        {3, down_to_rule2, "W*8 T", anti_cheat, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ": " << c.script);
        // Enter is added only when a narration is expected, since only then is there a wait to
        // answer.
        ASSERT_FALSE(play(c.difficulty, c.reach + " " + c.script + (c.narration.empty() ? "" : " Enter")));
        if (c.narration.empty()) {
            // Having the map in the previous frame as well proves that the last key brought up no
            // narration.
            EXPECT_EQ(before_last().row(0), rule2);
        } else {
            EXPECT_TRUE(shows(before_last(), c.narration));
            // Row `lines_of` is left empty, so the prompt is one row further down.
            EXPECT_EQ(before_last().row(lines_of(c.narration) + 1), "按任意键继续游戏");
        }
        EXPECT_EQ(last().row(0), rule2);
        EXPECT_EQ(grid_of(last()).player(), c.after);
        expect_record(1, 0, "");
    }
}

TEST_F(Level2Test, TheTpCommandKeepsTheRowAndMovesToColumnTen)
{
    struct Case {
        int difficulty;
        std::string script;
        Pos after;
    };
    // The rows come from the walk before T: four W lead from 9 to 5, six lead from 9 to 3. T then
    // changes the column alone.
    const Case cases[] = {
        {1, "W Enter T Enter", {9, 10}},
        {2, "S*8 Enter T Enter", {9, 10}},
        {2, "S*8 Enter W*4 T Enter", {5, 10}},
        {2, "S*8 Enter W*6 T Enter", {3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_FALSE(play(c.difficulty, c.script));
        EXPECT_TRUE(shows(before_last(), tp_command));
        EXPECT_EQ(last().row(0), rule3);
        EXPECT_EQ(last().attr_of(0, rule3), bright_magenta) << "rule 3 is red only on hard";
        EXPECT_EQ(grid_of(last()).player(), c.after);
    }
}

TEST_F(Level2Test, KillNeedsOneKOneIAndTwoLInAnyOrder)
{
    const std::string orders[] = {"K I L L", "L K L I", "I L L K", "L L I K", "K+I+L L"};
    for (const std::string& order : orders) {
        SCOPED_TRACE(order);
        ASSERT_FALSE(play(3, down_to_rule2 + " " + order + " Enter"));
        EXPECT_TRUE(shows(before_last(), kill_command));
        EXPECT_EQ(before_last().row(lines_of(kill_command) + 1), "按任意键继续游戏");
        const Screen& frame = last();
        EXPECT_EQ(frame.row(0), rule3);
        EXPECT_EQ(frame.attr_of(0, rule3), red);
        // The parentheses around the position are needed because the macro would otherwise split
        // its arguments at the comma inside the braces.
        EXPECT_EQ(grid_of(frame).player(), (Pos{9, 10}));
    }
}

TEST_F(Level2Test, AnExtraLetterCanNeverWin)
{
    // Each script ends with letters that would complete the command if a
    // count could come back; "K I L" shows the L count is 1 after one L.
    const std::string orders[] = {"K K I L L", "K I I L L", "L L L K I", "K K I L L K I L", "K I L"};
    for (const std::string& order : orders) {
        SCOPED_TRACE(order);
        ASSERT_FALSE(play(3, down_to_rule2 + " " + order));
        for (const std::string& seen : narrations_seen()) EXPECT_NE(seen, first_row(kill_command));
        EXPECT_EQ(last().row(0), rule2);
        EXPECT_EQ(grid_of(last()).player(), (Pos{9, 1}));
    }
    // Such a play can only be left, or lost to the spring.
    ASSERT_TRUE(play(3, down_to_rule2 + " K K I L L D Enter"));
    EXPECT_TRUE(shows(last(), spring_ending));
}

TEST_F(Level2Test, TheLettersCountOnlyOnHardUnderRuleTwo)
{
    struct Case {
        int difficulty;
        std::string script;
    };
    const Case cases[] = {
        {3, "K I L L S*8 Enter"},  // typed under rule 1
        {2, "S*8 Enter K I L L"},
        {1, "W Enter K I L L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // F1 provides one more pass. Had the letters counted, it would have answered the kill
        // narration and the last frame would show rule 3 at (9,10).
        ASSERT_FALSE(play(c.difficulty, c.script + " F1"));
        EXPECT_EQ(last().row(0), rule2);
        EXPECT_EQ(grid_of(last()).player(), (Pos{9, 1}));
    }
}

TEST_F(Level2Test, TheFakeWallAboveTheStart)
{
    struct Case {
        int difficulty;
        std::string narration;
        std::string rule;
        Pos after;
    };
    // Only easy lets the player through, which also switches to rule 2. The other two show the
    // paint narration and leave the player and the rule as they were.
    const Case cases[] = {
        {1, phantom_block, rule2, {9, 1}},
        {2, paint, rule1, {1, 1}},
        {3, paint, rule1, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_FALSE(play(c.difficulty, "W Enter"));
        EXPECT_TRUE(shows(before_last(), c.narration));
        EXPECT_EQ(last().row(0), c.rule);
        EXPECT_EQ(grid_of(last()).player(), c.after);
    }
    // The teleport walls off the cell above its landing.
    play(1, "W Enter");
    EXPECT_EQ(last().row(grid_top + 8), "墙墙墙墙墙墙墙墙墙墙墙墙");
    EXPECT_EQ(last().attr(grid_top + 8, 2), bright_green);
}

TEST_F(Level2Test, WalkingDownColumnOne)
{
    struct Case {
        int difficulty;
        std::string script;
        Pos after;
        std::string rule;
    };
    // clang-format off
    const Case cases[] = {
        {1, "S", {1, 1}, rule1},                 // (2,1) is a plain wall on easy
        {2, "S", {2, 1}, rule1},                 // the hollow wall lets the player in
        {2, "S*5", {6, 1}, rule1},
        {2, "S*8 Enter", {9, 1}, rule2},         // the hollow walls are found at the foot
        {3, "S*8 Enter", {9, 1}, rule2},
        {1, "D", {1, 2}, rule1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ": " << c.script);
        ASSERT_FALSE(play(c.difficulty, c.script));
        EXPECT_EQ(last().row(0), c.rule);
        EXPECT_EQ(grid_of(last()).player(), c.after);
        // Rule 2 is reached here only by way of the hollow wall narration. At (6,1) the player is
        // already inside the second hollow wall, yet rule 1 still holds until (9,1).
        if (c.rule == rule2) {
            EXPECT_TRUE(shows(before_last(), hollow_walls));
            EXPECT_EQ(before_last().row(lines_of(hollow_walls) + 1), "按任意键继续游戏");
        }
    }
}

TEST_F(Level2Test, KeysUnderRuleThree)
{
    struct Case {
        int difficulty;
        std::string script;
        Pos after;
    };
    // clang-format off
    const Case cases[] = {
        {2, "S*8 Enter T Enter A", {9, 9}},
        {2, "S*8 Enter T Enter A D", {9, 10}},
        {2, "S*8 Enter W*4 T Enter S S", {7, 10}},
        {2, "S*8 Enter W*6 T Enter W", {2, 10}},
        {3, "S*8 Enter K I L L Enter D", {9, 10}},  // (9,11) is a plain wall on hard
        {3, "S*8 Enter K I L L Enter A A D", {9, 9}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_FALSE(play(c.difficulty, c.script));
        EXPECT_EQ(last().row(0), rule3);
        EXPECT_EQ(last().attr_of(0, rule3), c.difficulty == 3 ? red : bright_magenta);
        EXPECT_EQ(grid_of(last()).player(), c.after);
    }
    // D is tested before S: with both held at (9,10) the hole wins.
    ASSERT_TRUE(play(2, "S*8 Enter T Enter D+S Enter"));
    EXPECT_TRUE(shows(last(), hole_ending));
    EXPECT_EQ(cs[1], 2);
}

TEST_F(Level2Test, SkippingANarrationStillShowsItsPromptAndWaits)
{
    // The skip cuts the text short but does not answer the prompt, so the Enter is still required
    // to get back to the map.
    ASSERT_FALSE(play(2, "S*8 skip Enter"));
    const Screen& narration = before_last();
    // The skip comes after the first character; the prompt starts on the
    // next row.
    EXPECT_EQ(narration.row(0), "你");
    // A narration shown in full has an empty row above the prompt; a skipped one has none.
    EXPECT_EQ(narration.row(1), "按任意键继续游戏");
    EXPECT_EQ(last().row(0), rule2);
}

TEST_F(Level2Test, CtrlZLeavesAndTheNextPlayStartsFromTheMap)
{
    // Leaves the play under rule 2 with the player at (8,1), so anything carried over to the next
    // play would show as a wrong rule or position.
    ASSERT_TRUE(play(2, "S*8 Enter W Ctrl+Z"));
    expect_record(1, 0, "");
    ASSERT_FALSE(play(2, "F1"));
    EXPECT_EQ(last().row(0), rule1);
    EXPECT_EQ(grid_of(last()).player(), (Pos{1, 1}));
}

}  // namespace
}  // namespace liguang::testing
