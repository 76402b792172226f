/*
 * Plays level 3 from scripted keys, queued rolls and typed answers, then checks the screens that
 * the test console kept. A test joins route constants into one script; the fixture queues the
 * answer and the rolls before the play starts. The play returns true once the level has ended, and
 * false when the script runs out with the map still on screen. Each route starts on the cell where
 * the previous one stops, so their order in a script matters. Progress carries over between plays
 * of one test, which is why loops that check cs[1] call start_over first.
 */
#include <gtest/gtest.h>

#include <deque>

#include "level_test.h"
#include "progress/state.h"
#include "screen_reading.h"
#include "text/services.h"
#include "text/typed.h"

namespace liguang::testing {
namespace {

// The rows of the grid start below the header and an empty line.
constexpr int grid_top = 2;
// Each cell is two console columns wide, so cell (1,4) starts at column 8 of screen row 3.
// Positions read through this view count from the top wall row, while calls on the Screen itself
// need grid_top added.
GridView grid_of(const Screen& frame) { return GridView{frame, grid_top, 12, 12}; }

const std::string note = "你在起点处发现一张纸条:你只有1次机会输入密码";
const std::string three_flowers = "你在地上发现了三朵小花,十分漂亮";

const std::string good_candy =
    "你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, 唱着《七里香》继续前进";
const std::string poison =
    "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 你一口吞下了糖果,不久就腹痛难忍,口吐白沫 "
    "你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!";
const std::string false_door =
    "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 出于好奇,你往里面看去, "
    "你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去";
const std::string at_the_stone =
    "你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 请输入密码";
const std::string swallowed =
    "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! 密室里有一块石头,你用手触碰上面的符文, "
    "一个显示屏凭空出现:请输入密码!";
const std::string wrong_code =
    "你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去";
const std::string right_code =
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 "
    "难道......你已经回到家了吗?";

// Walks of the level, as key scripts.
const std::string to_press_spot = "D D";  // (1,3), where the press trick starts
// Starts at (1,4), inside the opened wall: right to (1,7), down to (3,7), left to (3,3), down to
// (5,3), right to (5,4), down to (9,4), left to (9,2), then (10,2) and the monster at (10,1). It
// crosses (8,4), which stays empty here because only the good candy puts another candy there.
const std::string hidden_way_to_monster = "D*3 S*2 A*4 S*2 D S*4 A*2 S A";
const std::string hidden_way_to_flowers = "D*3 S*2 A*4 S*2 D*3 S D*4";
// Valid only from the flowers at (6,10): column 10 is open all the way up to the door at (1,10).
const std::string flowers_to_door = "W*5";
const std::string easy_to_candy = "S S";
// From (3,1) to (7,4), then right to (7,6) and down to (9,6), which goes round the second candy at
// (8,4). From there it runs left to (9,2) and reaches the stone at (10,1). Going straight down
// from (7,4) would end the play with the poison.
const std::string candy_to_stone = "S D D S S D S D D S S A*4 S A";
const std::string candy_to_later_poison = "S D D S S D S S";
// The second S passes through (2,3), which is open on easy and a wall on the other difficulties,
// so this route needs no press trick.
const std::string easy_to_flowers = "D D S S S S D*3 S D*4";

// The press trick on normal: the counter starts at (1,3), the 7th D opens
// the wall and walks through.
const std::string normal_trick = to_press_spot + " D*7";

// The two rolls of an entry, the flower count first, then the press target.
using Clues = std::deque<int>;
// For the plays that do not look at them: neither is a digit of 137.
const Clues any_clues = {5, 8};

class Level3Test : public LevelTest {
protected:
    Level3Test() : LevelTest(3, 2) {}

    // One play with the answer the player types at the code stone and the
    // rolls of its entry.
    bool play(int mode, const std::string& script, const std::string& typed = "", const Clues& clues = any_clues)
    {
        con.type(typed);
        con.rolls = clues;
        return LevelTest::play(mode, script);
    }

    // A play on hard with these two clues, through the press trick to the
    // monster.
    bool play_hard(int flower_count, int press_target, const std::string& typed)
    {
        // The script presses D exactly press_target times from (1,3), so the last press opens the
        // wall and leaves the player on (1,4), where the walk to the monster starts. The rolls go
        // in as flower count, then target, the reverse of their order in the code.
        return play(3, to_press_spot + " D*" + std::to_string(press_target) + " " + hidden_way_to_monster + " Enter",
                    typed, {flower_count, press_target});
    }

    // Checks the whole end screen: the narration, an empty line, the prompt and nothing after it,
    // with the progress still at 2. The ASSERT returns from this helper alone, so when the
    // narration is missing the caller still goes on to its next case.
    void expect_failure(const std::string& narration)
    {
        ASSERT_TRUE(shows(last(), narration));
        const int below = lines_of(narration);
        EXPECT_EQ(last().row(below), "");
        EXPECT_EQ(last().row(below + 1), "过关失败,按任意键返回主页");
        EXPECT_EQ(last().height(), below + 2);
        expect_record(2, 0, "");
    }
};

// Whether (1,4), at console column 8, is still the wall before the rest of
// row 1.
bool wall_at_hidden_way(const Screen& frame) { return frame.find(grid_top + 1, "墙      墙墙门墙") == 8; }

TEST_F(Level3Test, DrawsTheMapWithTheEntryChangesOfEachDifficulty)
{
    // clang-format off
    const std::vector<std::string> normal = {
        "墙墙墙墙墙墙墙墙墙墙墙墙",
        "墙我    墙      墙墙门墙",
        "墙  墙墙墙墙墙    墙  墙",
        "墙糖墙          墙墙  墙",
        "墙      墙墙墙  墙墙  墙",
        "墙墙墙        墙  墙  墙",
        "墙        墙        花墙",
        "墙墙墙墙      墙墙墙  墙",
        "墙    墙  墙  墙      墙",
        "墙墙              墙墙墙",
        "墙    墙墙  墙  墙墙墙墙",
        "墙墙墙墙墙墙墙墙墙墙墙墙",
    };
    // clang-format on
    struct Case {
        int difficulty;
        std::string row2;
        int candy_colour;
    };
    // Easy differs from the others in two places: cell (2,3) is open, and the candy at (3,1) is
    // bright red, the colour of the one that can be eaten. Plain red marks the poisonous one.
    const Case cases[] = {
        {1, "墙  墙  墙墙墙    墙  墙", bright_red},
        {2, normal[2], red},
        {3, normal[2], red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_FALSE(play(c.difficulty, ""));
        const Screen& frame = last();
        EXPECT_EQ(frame.row(0), note);
        EXPECT_EQ(frame.attr_of(0, note), bright_magenta);
        EXPECT_EQ(frame.row(1), "");
        std::vector<std::string> grid = normal;
        grid[2] = c.row2;
        for (int r = 0; r < 12; ++r) EXPECT_EQ(frame.row(grid_top + r), grid[r]) << "row " << r;
        EXPECT_EQ(frame.attr_of(grid_top + 1, "门"), blue);
        EXPECT_EQ(frame.attr_of(grid_top + 3, "糖"), c.candy_colour);
        EXPECT_EQ(frame.attr_of(grid_top + 6, "花"), yellow);
        EXPECT_EQ(frame.attr(grid_top + 1, 2), white) << "the player";
        EXPECT_EQ(frame.attr(grid_top + 0, 0), bright_green) << "a wall";
    }
}

TEST_F(Level3Test, EveryWayToWinClearsTheLevelOnItsDifficulty)
{
    struct Way {
        int difficulty;
        std::string script;
        std::string typed;
        std::string entry;  // the narration before the code is typed
    };
    const Way ways[] = {
        {1, easy_to_candy + " Enter " + candy_to_stone, "713\n", at_the_stone},
        {2, normal_trick + " " + hidden_way_to_monster, "371\n", swallowed},
        {3, to_press_spot + " D*4 " + hidden_way_to_monster, "146\n", swallowed},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << way.difficulty);
        // What both plays type, and the clues of both entries.
        con.type(way.typed + way.typed);
        // The hard script needs these values: four presses of D open the wall for target 4, and 1,
        // target 4, flowers 6 give the typed 146. The easy and normal codes do not depend on them.
        con.rolls = {6, 4, 6, 4};
        win_twice(way.difficulty, keys(way.script), [&](bool first) {
            // The code screen is replaced as soon as the line is read, with no key press in
            // between, so it is looked up among the wiped screens and not in the frames.
            EXPECT_TRUE(shows(con.wiped.back(), way.entry));
            EXPECT_FALSE(con.cursor_visible);

            const Screen& end = last();
            ASSERT_TRUE(shows(end, right_code));
            int below = lines_of(right_code);
            // The first clear adds two award lines between the narration and the prompt, so the
            // prompt moves down by two. A second clear pays nothing and the prompt follows the
            // narration directly.
            if (first) {
                expect_award(end, below, 10);
                below += 2;
                expect_record(3, 10, code_for(10, 3));
            } else {
                expect_record(3, 0, "");
            }
            EXPECT_EQ(end.row(below), "");
            EXPECT_EQ(end.row(below + 1), "按任意键返回首页");
            EXPECT_EQ(end.height(), below + 2);
        });
    }
}

TEST_F(Level3Test, TheGoodCandyBringsTheStoneAndAnotherCandy)
{
    ASSERT_FALSE(play(1, easy_to_candy + " Enter"));
    // The Enter that ends the script answers the candy's prompt and brings the map back, so the
    // narration is the last frame but one.
    const Screen& narration = con.frames[con.frames.size() - 2];
    ASSERT_TRUE(shows(narration, good_candy));
    const int below = lines_of(good_candy);
    EXPECT_EQ(narration.row(below), "");
    EXPECT_EQ(narration.row(below + 1), "按任意键继续游戏");

    const Screen& after = last();
    EXPECT_EQ(grid_of(after).player(), (Pos{3, 1}));
    EXPECT_EQ(after.row(grid_top + 3), "墙我墙          墙墙  墙");
    EXPECT_EQ(after.row(grid_top + 8), "墙    墙糖墙  墙      墙");
    EXPECT_EQ(after.attr_of(grid_top + 8, "糖"), red);
    EXPECT_EQ(after.row(grid_top + 10), "墙石  墙墙  墙  墙墙墙墙");
    EXPECT_EQ(after.attr_of(grid_top + 10, "石"), bright_blue);
}

TEST_F(Level3Test, EveryFailureEndsWithItsNarrationAndLeavesTheProgress)
{
    struct Case {
        int difficulty;
        std::string script;
        std::string typed;
        std::string ending;
    };
    // In "S D A S" the D and the A run into the walls beside (2,1) and move nothing, so the last S
    // still lands on the candy. The final case types nothing at all at the code prompt, which must
    // count as a wrong code and not leave the play waiting.
    const Case cases[] = {
        {2, "S S", "", poison},
        {3, "S D A S", "", poison},
        {1, easy_to_candy + " Enter " + candy_to_later_poison, "", poison},
        {2, normal_trick + " " + hidden_way_to_flowers + " " + flowers_to_door, "", false_door},
        {1, easy_to_flowers + " " + flowers_to_door, "", false_door},
        {1, easy_to_candy + " Enter " + candy_to_stone, "138\n", wrong_code},
        {2, normal_trick + " " + hidden_way_to_monster, "abc\n", wrong_code},
        {2, normal_trick + " " + hidden_way_to_monster, "", wrong_code},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ": " << c.script);
        ASSERT_TRUE(play(c.difficulty, c.script + " Enter", c.typed));
        expect_failure(c.ending);
    }
}

TEST_F(Level3Test, EasyAndNormalTakeTheSixOrdersOfOneThreeSeven)
{
    struct Case {
        std::string typed;
        bool right;
    };
    // The right answers are the permutations of 1, 3 and 7, also after a leading space. 133 and
    // 377 use only allowed digits but repeat one, so testing each digit for membership would not
    // be enough. 1370 contains all three digits and one too many, and -137 must not pass by losing
    // its sign.
    const Case cases[] = {
        {"137\n", true},   {"173\n", true},  {"317\n", true},   {"371\n", true},   {"713\n", true},
        {"731\n", true},   {" 731\n", true}, {"133\n", false},  {"377\n", false},  {"37\n", false},
        {"1370\n", false}, {"0\n", false},   {"-137\n", false}, {"x137\n", false},
    };
    for (int mode : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "difficulty " << mode << ", typed " << c.typed);
            // A right code raises cs[1] to 3. Without a fresh start, the wrong 133 that follows a
            // right 731 would find 3 where 2 is expected.
            start_over();
            const std::string way = mode == 1 ? easy_to_candy + " Enter " + candy_to_stone
                                              : normal_trick + " " + hidden_way_to_monster;
            ASSERT_TRUE(play(mode, way + " Enter", c.typed));
            EXPECT_TRUE(shows(last(), c.right ? right_code : wrong_code));
            EXPECT_EQ(cs[1], c.right ? 3 : 2);
        }
    }
}

TEST_F(Level3Test, HardTakesOneThenThePressTargetThenTheFlowerCount)
{
    struct Case {
        int flowers, target;
        std::string typed;
        bool right;
    };
    // clang-format off
    const Case cases[] = {
        {6, 4, "146\n", true},
        {6, 4, "246\n", false},  // wrong hundreds digit
        {6, 4, "046\n", false},  // read as 46
        {6, 4, "46\n", false},
        {6, 4, "164\n", false},
        {6, 4, "137\n", false},
        {7, 3, "137\n", true},
        {7, 3, "173\n", false},
        {1, 9, "191\n", true},
        {9, 1, "119\n", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flowers << " flowers, target " << c.target << ", typed " << c.typed);
        start_over();
        ASSERT_TRUE(play_hard(c.flowers, c.target, c.typed));
        EXPECT_EQ(con.rolled_sides, (std::vector<int>{9, 9})) << "both clues on a die of nine";
        EXPECT_TRUE(shows(last(), c.right ? right_code : wrong_code));
        EXPECT_EQ(cs[1], c.right ? 3 : 2);
    }
}

TEST_F(Level3Test, AnEntryThatIsNotANumberLeavesTheInputReadyForTheNextReader)
{
    // Reading fails at "abc", and the rest of that line has to be dropped with it. If just the bad
    // word were skipped, the next read would return 371 instead of 5.
    ASSERT_TRUE(play(2, normal_trick + " " + hidden_way_to_monster + " Enter", "abc 371\n5\n"));
    expect_failure(wrong_code);
    bool ok = false;
    EXPECT_EQ(read_number(con, ok), 5);
    EXPECT_TRUE(ok);
}

TEST_F(Level3Test, WhatFollowsTheNumberOnItsLineAnswersNothingLater)
{
    // The read takes 1 as the code and must throw away " 3 7"; left in the input, the 3 would
    // answer the next question.
    ASSERT_TRUE(play(2, normal_trick + " " + hidden_way_to_monster + " Enter", "1 3 7\n371\n"));
    expect_failure(wrong_code);
    bool ok = false;
    EXPECT_EQ(read_number(con, ok), 371) << "the next answer is the next line";
    EXPECT_TRUE(ok);
}

TEST_F(Level3Test, TheCursorShowsOnlyWhileTheCodeIsTyped)
{
    // Starts hidden, so the single true recorded at the read proves that the level itself shows
    // the cursor for the typing and hides it again afterwards.
    con.cursor_visible = false;
    ASSERT_TRUE(play(2, normal_trick + " " + hidden_way_to_monster + " Enter", "371\n"));
    EXPECT_EQ(con.cursor_at_reads, std::vector<bool>{true});
    EXPECT_FALSE(con.cursor_visible);
}

TEST_F(Level3Test, EveryDCountsOnceThePressTrickRuns)
{
    struct Case {
        int difficulty;
        int target;  // on hard
        std::string script;
        bool open;
        Pos after;
    };
    // Once the player has stood on (1,3), a D counts whether it moves the player or hits the wall.
    // In "A A D*7" two presses walk back from (1,1) and five push, which makes 7 and opens the
    // wall; in "A S D*6" the count stops at 6. A chord such as D+A counts as one D. On easy no
    // number of presses opens it.
    const Case cases[] = {
        {2, 0, to_press_spot + " D*6", false, {1, 3}},
        {2, 0, to_press_spot + " D*7", true, {1, 4}},
        {2, 0, "D*8", false, {1, 3}},  // the first two Ds walk there before it starts
        {2, 0, "D*9", true, {1, 4}},
        {2, 0, to_press_spot + " A A D*7", true, {1, 4}},
        {2, 0, to_press_spot + " A S D*6", false, {1, 3}},
        {2, 0, to_press_spot + " W S D+S*7", true, {1, 4}},
        {2, 0, to_press_spot + " D+A D*6", true, {1, 4}},
        {2, 0, "S W D D D*7", true, {1, 4}},
        {1, 0, to_press_spot + " A D*20", false, {1, 3}},
        {3, 2, to_press_spot + " D", false, {1, 3}},
        {3, 2, to_press_spot + " D*2", true, {1, 4}},
        {3, 9, to_press_spot + " D*8", false, {1, 3}},
        {3, 9, to_press_spot + " A D*9", true, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ": " << c.script);
        // On easy and normal the second roll is 1, so a level that wrongly used it as the target
        // there would open the wall at the first counted D.
        ASSERT_FALSE(play(c.difficulty, c.script, "", {5, c.difficulty == 3 ? c.target : 1}));
        const Screen& frame = last();
        EXPECT_EQ(grid_of(frame).player(), c.after);
        EXPECT_EQ(wall_at_hidden_way(frame), !c.open);
        const std::string bottom = c.open ? "墙怪  墙墙  墙  墙墙墙墙" : "墙    墙墙  墙  墙墙墙墙";
        EXPECT_EQ(frame.row(grid_top + 10), bottom);
        if (c.open) {
            EXPECT_EQ(frame.attr_of(grid_top + 10, "怪"), bright_blue);
        }
    }
}

TEST_F(Level3Test, TheFlowersChangeTheHeader)
{
    struct Case {
        int difficulty;
        std::string script;
        std::string header;
    };
    // The queued flower count is 6 in every case, yet easy and normal must still speak of three
    // flowers; only hard shows the rolled number.
    const Case cases[] = {
        {1, easy_to_flowers, three_flowers},
        {2, normal_trick + " " + hidden_way_to_flowers, three_flowers},
        {3, to_press_spot + " D*4 " + hidden_way_to_flowers,
         "你在地上发现了6朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶"},
        {1, easy_to_flowers + " A*2", three_flowers},  // the flowers stay seen
        {1, "D D S S S S D*3 S D*3", note},            // one step short of them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << ": " << c.script);
        ASSERT_FALSE(play(c.difficulty, c.script, "", {6, 4}));
        EXPECT_EQ(last().row(0), c.header);
        EXPECT_EQ(last().attr_of(0, c.header), bright_magenta);
    }
}

TEST_F(Level3Test, CtrlZLeavesAndTheNextPlayStartsFromTheMap)
{
    // The first play opens the wall and brings the monster. No start_over comes between the two
    // plays, so the second shows that the level builds its map afresh on entry instead of keeping
    // the changed one.
    ASSERT_TRUE(play(2, normal_trick + " D Ctrl+Z"));
    expect_record(2, 0, "");
    ASSERT_FALSE(play(2, ""));
    EXPECT_EQ(grid_of(last()).player(), (Pos{1, 1}));
    EXPECT_TRUE(wall_at_hidden_way(last()));
}

}  // namespace
}  // namespace liguang::testing
