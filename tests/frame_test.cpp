// What every grid level shares, seen through level 1: the drawing pass, the
// movement step, leaving with Ctrl+Z and the opening story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test.h"
#include "level_play.h"
#include "levels/frame.h"
#include "levels/levels.h"
#include "menus/screens.h"
#include "progress/state.h"
#include "screen_reading.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

// The first row of the ten by ten map. Finding it on the screen tells where the map begins below
// the message lines.
const std::string top_wall = "墙墙墙墙墙墙墙墙墙墙";
// Positions are row, then column. From {1, 1} the walk passes {4, 1}, {4, 6}, {5, 6}, {5, 8}, {7,
// 8}, {7, 5} and {8, 5}, and ends on the door at {8, 1}.
const std::string start_to_door = "S*3 D*5 S D*2 S*2 A*3 S A*4";
const std::vector<std::string> story = {
    "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中",
    "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索",
    "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去",
    "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密......",
    "",
    "按任意键继续游戏",
};

GridView grid_of(const Screen& screen) { return GridView{screen, screen.row_of(top_wall), 10, 10}; }

class FrameTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // With the story hidden the level begins at the map, so a walk needs no extra key to get
        // past the text.
        hide_story = 1;
    }

    // Walks, then presses `more`; the level is left running.
    void play(const std::string& walk, const Keys& more = {})
    {
        con.press(keys(walk));
        con.press(more);
        EXPECT_FALSE(run([&] { case1(con); }));
    }
};

TEST_F(FrameTest, KeysHeldTogetherAreTakenDAThenSThenW)
{
    struct Case {
        const char* what;
        std::string walk;
        std::string chord;
        Pos player;
    };
    // D*6 from {1, 1} ends at {1, 7}; there D takes the column to 8 and S the row to 2 in a single
    // step. In the second case the walk ends at {4, 6}, where the wall stops D but not S.
    const Case cases[] = {
        {"D+S with both cells free: diagonal", "D*6", "D+S", {2, 8}},
        {"D+S with the right cell a wall: down only", "S*3 D*5", "D+S", {5, 6}},
        {"D+A with both neighbours free: back where it was", "D*2", "D+A", {1, 3}},
        {"D+A with a wall on the right: one cell left", "S*3 D*5", "D+A", {4, 5}},
        {"S+W from a free cell: down and up again", "S", "S+W", {2, 1}},
        {"A+W into walls: no move", "", "A+W", {1, 1}},
        {"Ctrl+D moves like D", "", "Ctrl+D", {1, 2}},
        {"Ctrl+A moves like A", "D*2", "Ctrl+A", {1, 2}},
        {"Ctrl+S moves like S", "", "Ctrl+S", {2, 1}},
        {"Ctrl+W moves like W", "S*2", "Ctrl+W", {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con.frames.clear();
        play(c.walk, {c.chord});
        EXPECT_EQ(grid_of(con.frames.back()).player(), c.player);
    }
}

TEST_F(FrameTest, ABlockedKeyDrawsTheSamePictureAgain)
{
    struct Case {
        const char* what;
        std::string walk;
        std::string key;
    };
    // The two cases past the bounds stand at {1, 8} and {8, 5}: 8 is the highest row and column
    // the player may enter, one short of the map's edge at 9.
    const Case cases[] = {
        {"W into the top wall", "", "W"},
        {"A into the left wall", "", "A"},
        {"S into a wall below", "D*2", "S"},
        {"D past the highest column", "D*7", "D"},
        {"S past the highest row, next to the door", "S*3 D*5 S D*2 S*2 A*3 S", "S"},
        {"a key the level does not know", "D", "Enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con.frames.clear();
        play(c.walk, {c.key});
        // One frame from before the key and one from after it are needed for the comparison.
        ASSERT_GE(con.frames.size(), 2u);
        const Screen& before = con.frames[con.frames.size() - 2];
        EXPECT_TRUE(same_picture(before, con.frames.back()));
        EXPECT_EQ(before.row_of(top_wall), 2);
    }
}

TEST_F(FrameTest, TheMovementStepReadsNoCellPastItsBounds)
{
    const int all_floor[16] = {};
    const Grid grid(4, 4, all_floor);
    int reads = 0;
    // Blocks nothing and counts the questions, so the bounds alone can stop a move here.
    const Blocks counted = [&](int, int) {
        ++reads;
        return false;
    };
    struct Case {
        Pos from;
        std::string keys;
        Pos to;
        int reads;
    };
    // With bounds of 2, D and S have no room at {2, 2}, and A and W have none at {1, 1}; such
    // moves must end before a cell is read. In the other two cases each key reads the one cell it
    // enters, which makes 2 reads.
    const Case cases[] = {
        {{2, 2}, "D+S", {2, 2}, 0},
        {{1, 1}, "A+W", {1, 1}, 0},
        {{1, 1}, "D+S", {2, 2}, 2},
        {{2, 2}, "A+W", {1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reads = 0;
        con.press({c.keys});
        // Takes the queued chord, so that `step` finds its keys held.
        con.wait_key();
        Pos player = c.from;
        step(con, grid, player, Bounds{2, 2}, counted);
        EXPECT_EQ(player, c.to);
        EXPECT_EQ(reads, c.reads);
    }
}

TEST_F(FrameTest, DrawsThePlayerInWhiteOverAnyTileAndFloorTakesNoColour)
{
    difficulty = 1;
    // The walk ends on the door and D steps off it again: the last frame but one shows the player
    // on the door, the last one beside it.
    play(start_to_door, {"D"});
    const Screen& on_door = con.frames[con.frames.size() - 2];
    GridView grid = grid_of(on_door);
    EXPECT_EQ(grid.glyph({8, 1}), "我");
    EXPECT_EQ(grid.attr({8, 1}), white);
    EXPECT_EQ(grid.glyph({0, 0}), "墙");
    EXPECT_EQ(grid.attr({0, 0}), bright_green);
    EXPECT_EQ(grid.glyph({1, 8}), "钥");
    EXPECT_EQ(grid.attr({1, 8}), yellow);
    // Floor keeps whatever colour the cell before it left.
    EXPECT_EQ(grid.glyph({1, 1}), "  ");
    // The wall at {1, 0} set bright green, and the floor up to column 7 passes it on until the key
    // at column 8 brings its own colour.
    EXPECT_EQ(grid.attr({1, 1}), bright_green);
    EXPECT_EQ(grid.attr({1, 7}), bright_green);
    // The cell before this one is the player, so the floor takes over white.
    EXPECT_EQ(grid.attr({8, 2}), white);
    EXPECT_EQ(con.attr, white);

    // With the player one column to the right, the door's own character and colour show again.
    GridView beside = grid_of(con.frames.back());
    EXPECT_EQ(beside.glyph({8, 1}), "门");
    EXPECT_EQ(beside.attr({8, 1}), bright_blue);
    EXPECT_EQ(beside.glyph({8, 2}), "我");
}

TEST_F(FrameTest, CtrlZLeavesBeforeTheCellIsLookedAtAndTheNextEntryStartsAfresh)
{
    hide_story = 0;
    // Both plays start from the level select, as the player would.
    // The last A would reach the door and win; Ctrl+Z is seen first.
    con.press({"4", "Enter"});
    con.press(keys(start_to_door + " S A*3"));
    con.press({"Ctrl+Z+A"});
    ASSERT_TRUE(run([&] { ch_case1(con); }));
    // An empty queue shows that the level took the whole walk and ended on the last chord, not
    // sooner.
    EXPECT_TRUE(con.pending.empty());
    EXPECT_EQ(con.screen.row(0), "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!");
    // Leaving is no win: no progress, no coins and no save file.
    EXPECT_EQ(cs[1], 0);
    EXPECT_EQ(coin, 0);
    EXPECT_FALSE(has_file("userdata.txt"));

    // The first play's frames stay in the list. From this index on come the level select, the
    // story and the map of the second play.
    const size_t first = con.frames.size();
    con.press({"4", "Enter", "Ctrl+Z"});
    ASSERT_TRUE(run([&] { ch_case1(con); }));
    EXPECT_EQ(con.frames[first + 1].text(), story);
    const Screen& map = con.frames[first + 2];
    EXPECT_EQ(map.row(0), "尝试着使用W,A,S,D控制角色进入大门吧!");
    EXPECT_EQ(grid_of(map).player(), (Pos{1, 1}));
    // With the opening hint back and the player at the start, this shows that nothing of the first
    // play's map is carried over.
    EXPECT_TRUE(grid_of(map).find("钥").empty());
}

TEST_F(FrameTest, SkippingTheStoryLeavesThePromptOnItsLine)
{
    hide_story = 0;
    // The first key cuts the story short, the second answers the prompt.
    con.press({"skip", "Enter"});
    run([&] { case1(con); });
    ASSERT_EQ(con.frames.size(), 2u);
    // One character of the story was out when the skip came, and the prompt follows it without a
    // line break.
    EXPECT_EQ(con.frames[0].text(), std::vector<std::string>{"你按任意键继续游戏"});
    EXPECT_EQ(con.frames[1].row_of(top_wall), 2);
}

}  // namespace
}  // namespace liguang::testing
