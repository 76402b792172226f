#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "level_test.h"
#include "progress/state.h"
#include "screen_reading.h"

namespace liguang::testing {
namespace {

constexpr int grid_rows = 10;
constexpr int grid_cols = 30;

const std::string chase_line = "你发现了一只怪物,怪物也发现了你...";
const std::string flashlight_line = "你拾取了道具:手电筒x1,你可以看到更大范围内的物品了...";
const std::string key_line = "你拾取了道具:钥匙x1";
const std::string door_line = "快去寻找通关的大门吧!";
const std::string gun_line = "看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!";
const std::string award = "恭喜获得:[金币]x10";
const std::string exit_first = "在你的不懈努力下,终于找到了这个矩阵的出口";
const std::string exit_last = "你赶紧大步迈了出去...";

// From the start to (4,10), just above the monster's trigger, without waking it.
const Keys to_trigger = keys("D D D D D D S S D S D D");
// Down through the fake wall to the flashlight, up to the key at (1,10) and on
// to the door, the monster asleep all the way (easy and normal).
const Keys to_flashlight = keys("S S S S S S S");
const Keys to_key = keys("W W D D W W D W D D D W W D D D");
const Keys to_door = keys("A A A S S D S D D W D W D W D D D D S S S S D D D W W W D D D D D S S S D D W W D D W W");
// Hard: down the monster's column to the key at (5,10), which wakes it, then a
// run to the door with the monster digging behind.
const Keys to_hard_key = keys("D D D D D D S S D S D D S");
const Keys hard_run = keys("W W D+W D+W D D D+S D+S S S D D+W D+W W D D S D D D+S D S S D D+W W D D+W W");

// The grid is the last ten rows of the screen, below the header lines.

GridView grid_of(const Screen& screen) { return grid_at_bottom(screen, grid_rows, grid_cols); }

std::vector<std::string> header(const Screen& screen)
{
    auto text = screen.text();
    return {text.begin(), text.begin() + grid_of(screen).top};
}

class Level5Test : public LevelTest {
protected:
    Level5Test() : LevelTest(5, 4) {}

    // The screen after `pass` key presses.
    const Screen& after(size_t pass) const { return con.frames.at(pass); }

    // Every cell within `radius` of the player shows what it holds, every
    // other cell "??" in grey.
    void expect_view(const Screen& screen, int radius)
    {
        const GridView grid = grid_of(screen);
        const std::optional<Pos> me = grid.player();
        ASSERT_TRUE(me);
        for (int row = 0; row < grid_rows; ++row)
            for (int col = 0; col < grid_cols; ++col) {
                bool seen = std::abs(row - me->row) <= radius && std::abs(col - me->col) <= radius;
                EXPECT_EQ(grid.glyph({row, col}) != "??", seen) << row << "," << col << " radius " << radius;
                if (!seen) {
                    EXPECT_EQ(grid.attr({row, col}), grey) << row << "," << col;
                }
            }
    }
};

TEST_F(Level5Test, StartsInTheDarkWithAThreeByThreeView)
{
    ASSERT_FALSE(play(2, Keys{}));
    const Screen& start = after(0);
    EXPECT_EQ(grid_of(start).top, 0) << "no header line";
    expect_view(start, 1);
    EXPECT_EQ(start.row(0), "墙墙墙" + std::string(54, '?'));
    EXPECT_EQ(grid_of(start).player(), (Pos{1, 1}));
    EXPECT_EQ(grid_of(start).attr({1, 1}), white);
    EXPECT_EQ(grid_of(start).attr({0, 0}), bright_green);
    EXPECT_EQ(grid_of(start).glyph({1, 2}), "  ");
    EXPECT_EQ(grid_of(start).glyph({2, 2}), "墙");
}

TEST_F(Level5Test, TheFlashlightWidensTheViewAndBringsOutTheKey)
{
    ASSERT_FALSE(play(1, to_flashlight));
    const Screen& below_fake_wall = after(6);
    EXPECT_EQ(grid_of(below_fake_wall).player(), (Pos{7, 1})) << "the fake wall lets the player in";
    EXPECT_EQ(grid_of(below_fake_wall).glyph({8, 1}), "电");
    EXPECT_EQ(grid_of(below_fake_wall).attr({8, 1}), bright_red);
    const Screen& held = after(7);
    EXPECT_EQ(header(held), Keys{flashlight_line});
    EXPECT_EQ(held.attr_of(0, flashlight_line), bright_magenta);
    expect_view(held, 3);
    EXPECT_EQ(grid_of(held).glyph({7, 1}), "墙") << "the fake wall looks like a wall";
    EXPECT_EQ(grid_of(held).attr({7, 1}), grid_of(held).attr({7, 2}));
}

TEST_F(Level5Test, TheKeyOpensTheWayToTheDoorAndTheViewStays)
{
    ASSERT_FALSE(play(1, to_flashlight + to_key));
    size_t picked = to_flashlight.size() + to_key.size();
    const Screen& before = after(picked - 1);
    EXPECT_EQ(grid_of(before).glyph({1, 10}), "钥");
    EXPECT_EQ(grid_of(before).attr({1, 10}), dark_yellow);
    const Screen& held = after(picked);
    EXPECT_EQ(header(held), (Keys{key_line, door_line}));
    EXPECT_EQ(held.attr_of(0, key_line), dark_yellow);
    EXPECT_EQ(held.attr_of(1, door_line), dark_yellow);
    expect_view(held, 3);
}

TEST_F(Level5Test, OnNormalStandingAtRowEightShutsTheWayBack)
{
    struct Case {
        int difficulty;
        Pos after_a;
        std::string gap;  // what (8,2) shows
    };
    const Case cases[] = {{1, {8, 2}, "  "}, {2, {8, 3}, "墙"}, {3, {8, 2}, "  "}};
    for (const Case& c : cases) {
        start_over();
        ASSERT_FALSE(play(c.difficulty, keys("S S S S S D D D S S A A")));
        EXPECT_EQ(grid_of(after(11)).player(), (Pos{8, 3}));
        EXPECT_EQ(grid_of(after(11)).glyph({8, 2}), c.gap) << c.difficulty;
        EXPECT_EQ(grid_of(after(12)).player(), c.after_a) << c.difficulty;
    }
}

TEST_F(Level5Test, OnHardThereIsNoFlashlightAndTheKeyWakesTheMonster)
{
    ASSERT_FALSE(play(3, keys("S S S S S S")));
    EXPECT_EQ(grid_of(after(6)).player(), (Pos{7, 1}));
    EXPECT_EQ(grid_of(after(6)).glyph({8, 1}), "  ");
    start_over();
    ASSERT_FALSE(play(3, to_hard_key));
    const Screen& above_key = after(to_hard_key.size() - 1);
    EXPECT_EQ(grid_of(above_key).player(), (Pos{4, 10}));
    EXPECT_EQ(grid_of(above_key).glyph({5, 10}), "钥");
    const Screen& woken = after(to_hard_key.size());
    EXPECT_EQ(header(woken), Keys{chase_line}) << "the chase line comes first";
    EXPECT_EQ(woken.attr_of(0, chase_line), bright_magenta);
    expect_view(woken, 5);
}

TEST_F(Level5Test, OnlyColumnTenFromRowFiveDownWakesTheMonster)
{
    ASSERT_FALSE(play(1, to_trigger + Keys{"S"}));
    for (size_t pass = 0; pass <= to_trigger.size(); ++pass) EXPECT_EQ(header(after(pass)), Keys{}) << pass;
    EXPECT_EQ(grid_of(after(to_trigger.size())).player(), (Pos{4, 10}));
    const Screen& woken = last();
    EXPECT_EQ(grid_of(woken).player(), (Pos{5, 10}));
    EXPECT_EQ(header(woken), Keys{chase_line});
    expect_view(woken, 5);
    EXPECT_EQ(grid_of(woken).only("怪"), (Pos{8, 10})) << "it steps in the next pass";
}

TEST_F(Level5Test, TheMonsterDigsTwoCellsAPassAndLandsOnlyOnEvenCells)
{
    // Woken at (5,10), the player slips up to (3,11), a cell with an odd row
    // and column, and waits there while the monster digs up and down.
    struct Pass {
        std::string keys;
        Pos player, monster;
    };
    // clang-format off
    const Pass passes[] = {
        {"W", {4, 10}, {6, 10}},
        {"W", {3, 10}, {4, 10}},
        {"D", {3, 11}, {2, 10}},  // through the wall at (2,10)
        {"B", {3, 11}, {4, 10}},
        {"B", {3, 11}, {2, 10}},
        {"B", {3, 11}, {4, 10}},
    };
    // clang-format on
    Keys keys = to_trigger + Keys{"S"};
    for (const Pass& pass : passes) keys.push_back(pass.keys);
    ASSERT_FALSE(play(1, keys)) << "never caught";
    size_t first = to_trigger.size() + 1;
    for (size_t i = 0; i < std::size(passes); ++i) {
        const Screen& now = after(first + i + 1);
        EXPECT_EQ(grid_of(now).player(), passes[i].player) << i;
        EXPECT_EQ(grid_of(now).only("怪"), passes[i].monster) << i;
    }
    // The cells it left and passed over are floor, the wall at (2,10) too.
    const Screen& dug = last();
    for (Pos floor : {Pos{8, 10}, Pos{7, 10}, Pos{6, 10}, Pos{5, 10}, Pos{3, 10}, Pos{2, 10}})
        EXPECT_EQ(grid_of(dug).glyph(floor), "  ") << floor.row << "," << floor.col;
    EXPECT_EQ(grid_of(after(first)).glyph({2, 10}), "墙");
}

// A player who walks onto the monster is not caught: it steps on, two cells
// to the right, clearing the player's cell. At the right edge of the matrix
// it has nowhere to go, stays, and has the player.
TEST_F(Level5Test, TheMonsterStepsOffThePlayersCellButNeverOffTheMatrix)
{
    const Keys to_edge = keys("S D S D D S D D S D D D+W D+S D D D D B D D S D D S D D B");
    ASSERT_TRUE(play(1, to_trigger + Keys{"S", "D"} + to_edge + Keys{"D", "Enter"}));
    const size_t woken = to_trigger.size() + 2;
    EXPECT_EQ(grid_of(after(woken)).player(), (Pos{5, 10}));
    EXPECT_EQ(grid_of(after(woken)).only("怪"), (Pos{6, 10}));
    EXPECT_EQ(grid_of(after(woken + 1)).player(), (Pos{6, 10})) << "on the monster's cell";
    EXPECT_EQ(grid_of(after(woken + 1)).only("怪"), (Pos{6, 12}));
    const Screen& edge = after(woken + to_edge.size());
    EXPECT_EQ(grid_of(edge).player(), (Pos{6, 27}));
    EXPECT_EQ(grid_of(edge).only("怪"), (Pos{6, 28}));
    EXPECT_EQ(grid_of(edge).glyph({6, 29}), "墙");
    EXPECT_EQ(last().row(0), "你被怪物抓住了");
}

TEST_F(Level5Test, TheMonsterCatchesThePlayerByLandingOnTheirCell)
{
    ASSERT_TRUE(play(1, to_trigger + Keys{"S", "S", "Enter"}));
    EXPECT_TRUE(con.pending.empty());
    EXPECT_EQ(last().text(), (Keys{"你被怪物抓住了", "过关失败", "", "按下任意键返回首页"}));
    EXPECT_EQ(last().attr_of(0, "你被怪物抓住了"), bright_magenta);
    expect_record(4, 0, "");
}

TEST_F(Level5Test, TheGunLineShowsOnlyWithTheGun)
{
    for (bool gun : {false, true}) {
        start_over();
        shop[0] = gun ? 1 : 0;
        ASSERT_FALSE(play(2, Keys{"D"}));
        EXPECT_EQ(header(last()), gun ? Keys{gun_line} : Keys{}) << gun;
        EXPECT_EQ(last().attr_of(0, gun_line), gun ? bright_cyan : -1);
        EXPECT_EQ(grid_of(last()).player(), (Pos{1, 2}));
    }
}

// One pass with a chord after the monster woke: from (5,10), three rows
// above it, Ctrl+S moves the player to range 2 before the gun is tested; from
// (4,10), once it has dug up to (6,10), to range 1.
TEST_F(Level5Test, TheChordsOwnMoveBringsTheMonsterIntoRange)
{
    struct Case {
        Keys before;
        std::string chord;
        bool gun;
        bool fires;
        Pos monster;  // where it stands when the shot is fired
        size_t lit;   // light cells shown around it in the next pass
    };
    const Case cases[] = {
        {{}, "Ctrl+S", true, true, {8, 10}, 8},      // range 3, then 2 after the move
        {{}, "Ctrl+S", false, false, {8, 10}, 0},    // no gun: the move alone, into the monster's way
        {{}, "Ctrl+S+W", true, false, {8, 10}, 0},   // W takes the player back to range 3
        {{}, "Ctrl+W", true, false, {8, 10}, 0},     // away from it
        {{}, "Ctrl+D", true, false, {8, 10}, 0},     // not its row
        {{}, "S", true, false, {8, 10}, 0},          // no Ctrl
        {{"W"}, "Ctrl+S", true, true, {6, 10}, 7},   // range 1 after the move; the player covers one light
        {{"W"}, "Ctrl+D", true, false, {6, 10}, 0},  // walled in on the right, still in line: the wrong chord
    };
    for (const Case& c : cases) {
        start_over();
        shop[0] = c.gun ? 1 : 0;
        play(1, to_trigger + Keys{"S"} + c.before + Keys{c.chord, "B"});
        size_t shot_pass = to_trigger.size() + 2 + c.before.size();
        ASSERT_GT(con.frames.size(), shot_pass) << c.chord;
        EXPECT_EQ(grid_of(after(shot_pass - 1)).only("怪"), c.monster) << c.chord;
        const Screen& next = after(shot_pass);
        if (c.fires) {
            EXPECT_EQ(grid_of(next).find("光").size(), c.lit) << c.chord;
            EXPECT_EQ(grid_of(next).only("怪"), c.monster) << "it stops";
            EXPECT_EQ(con.sleeps.front(), 1000) << c.chord;
        } else {
            EXPECT_EQ(grid_of(next).find("光").size(), 0u) << c.chord;
            EXPECT_TRUE(con.sleeps.empty() || con.sleeps.front() != 1000) << c.chord;
        }
    }
}

TEST_F(Level5Test, TheExplosionAwardsCoinsAndTheAchievementEveryTime)
{
    // Ctrl+Z in the lit pass does not leave: the matrix explodes first, and
    // the Ctrl+Z still held cuts the narration short.
    const std::string lit_pass_keys[] = {"B", "Ctrl+Z"};
    shop[0] = 1;
    for (int round = 1; round <= 2; ++round) {
        const Keys keys = to_trigger + Keys{"S", "Ctrl+S", lit_pass_keys[round - 1], "Enter"};
        ASSERT_TRUE(play(1, keys)) << round;
        EXPECT_TRUE(con.pending.empty());
        const Screen& lit = after(to_trigger.size() + 2);
        EXPECT_EQ(header(lit), (Keys{chase_line, gun_line}));
        EXPECT_EQ(grid_of(lit).find("光"),
                  (std::vector<Pos>{{7, 9}, {7, 10}, {7, 11}, {8, 9}, {8, 11}, {9, 9}, {9, 10}, {9, 11}}));
        EXPECT_EQ(grid_of(lit).attr({7, 9}), bright_cyan);
        ASSERT_GE(con.sleeps.size(), 2u);
        EXPECT_EQ(con.sleeps[0], 1000);
        EXPECT_EQ(con.sleeps[1], 1000);
        const Screen& blast = con.wiped.back();
        ASSERT_EQ(blast.height(), 10);
        std::string row;
        for (int col = 0; col < grid_cols; ++col) row += "炸";
        for (int r = 0; r < 10; ++r) EXPECT_EQ(blast.row(r), row) << r;
        EXPECT_EQ(blast.attr_of(9, row), bright_cyan);
        const Screen& end = last();
        if (round == 1)
            EXPECT_EQ(end.text(),
                      (Keys{"你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞",
                            "恭喜该名二周目玩家获得成就:['钞'能力的力量!]", "已对玩家发送金币奖励", "", award}));
        else
            EXPECT_EQ(end.text(), (Keys{"你", award}));
        EXPECT_EQ(end.attr_of(end.height() - 1, award), dark_yellow);
        EXPECT_EQ(coin, 10 * round);
        EXPECT_EQ(ac[2], 1);
        EXPECT_EQ(cs[1], 4) << "the level is not cleared";
        EXPECT_FALSE(has_file("userdata.txt"));
    }
}

TEST_F(Level5Test, TheDoorClearsTheLevelWithTheAwardOnTheFirstClearOnly)
{
    struct Escape {
        const char* name;
        int difficulty;
        Keys keys;
        int chased;  // 极限拉扯I
    };
    const Escape escapes[] = {
        {"easy", 1, to_flashlight + to_key + to_door, 0},
        {"normal", 2, to_flashlight + to_key + to_door, 0},
        {"hard, with the monster behind", 3, to_hard_key + hard_run, 1},
    };
    for (const Escape& escape : escapes) {
        SCOPED_TRACE(escape.name);
        win_twice(escape.difficulty, escape.keys, [&](bool first) {
            const Screen& end = last();
            EXPECT_EQ(end.row(0), exit_first);
            EXPECT_EQ(end.row(2), exit_last);
            EXPECT_EQ(ac[1], escape.chased);
            if (first) {
                EXPECT_EQ(end.text().back(), award) << "no prompt line";
                expect_record(5, 10, code_for(10, 5, {0, escape.chased, 0}));
            } else {
                EXPECT_EQ(end.text().back(), exit_last) << "no prompt line";
                expect_record(5, 0, "");
            }
        });
    }
}

TEST_F(Level5Test, CtrlZLeavesWithNothingChanged)
{
    ASSERT_TRUE(play(1, to_flashlight + Keys{"Ctrl+Z"}));
    EXPECT_EQ(con.frames.size(), to_flashlight.size() + 1);
    expect_record(4, 0, "");
}

}  // namespace
}  // namespace liguang::testing
