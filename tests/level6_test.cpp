#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "level6_rules.h"
#include "level_test.h"
#include "levels/frame.h"
#include "progress/state.h"
#include "screen_reading.h"

namespace liguang::testing {
namespace {

const std::string spiked_text = "你被突然出现的尖刺扎成了刺猬";

// The maze fills the screen from its first row.
GridView maze_of(const Screen& s) { return GridView{s, 0, 15, 15}; }

struct Shown {
    Pos cell;
    std::string glyph;
    int attr;  // -1: any colour
};

void expect_cells(const Screen& s, const std::vector<Shown>& cells, const std::string& when)
{
    for (const Shown& c : cells) {
        const std::string where = when + " at (" + std::to_string(c.cell.row) + "," + std::to_string(c.cell.col) + ")";
        EXPECT_EQ(maze_of(s).glyph(c.cell), c.glyph) << where;
        if (c.attr >= 0) {
            EXPECT_EQ(maze_of(s).attr(c.cell), c.attr) << where;
        }
    }
}

// From the start down the left side to row 8, then along row 8 to the
// elevator door.
const Keys to_row_eight = {"S", "S", "S", "D", "S", "S", "D", "S", "S"};
const Keys easy_way = to_row_eight + repeat("D", 9) + Keys{"S"};
// Up through the hidden gap to the shortcut door, then round to the
// elevator door from the right.
const Keys shortcut_way = {"D", "D", "D", "D", "W", "D", "D", "D", "S", "S", "A", "S"};

class Level6Test : public LevelTest {
protected:
    Level6Test() : LevelTest(6, 0) {}
};

TEST_F(Level6Test, DrawsTheMazeWithNoHeader)
{
    ASSERT_TRUE(play(2, Keys{"Ctrl+Z"}));
    const Screen& s = at(0);
    EXPECT_EQ(s.row(0), "墙墙墙墙墙墙门墙墙墙墙墙墙墙墙");
    EXPECT_EQ(s.row(9), "墙墙墙墙墙墙墙墙墙墙墙墙门墙墙");
    EXPECT_EQ(s.row(12), "                      墙墙墙");
    EXPECT_EQ(s.row(14), "墙墙墙墙墙墙墙墙墙墙墙墙墙墙墙");
    EXPECT_EQ(s.height(), 15);
    expect_cells(s,
                 {
                     {{1, 1}, "我", white},
                     {{0, 6}, "门", bright_blue},
                     {{2, 1}, "墙", green},         // the fake wall under the start
                     {{8, 3}, "墙", bright_green},  // fake walls drawn like walls
                     {{8, 8}, "墙", bright_green},
                     {{9, 11}, "墙", bright_blue},  // the elevator
                     {{9, 12}, "门", bright_blue},
                     {{12, 12}, "墙", bright_blue},
                     {{6, 9}, "怪", bright_red},
                     {{14, 14}, "墙", bright_green},
                 },
                 "entry");
    EXPECT_EQ(con.attr, bright_green) << "the colour stays as the last cell set it";
    EXPECT_EQ(con.clears, 2) << "entry and the drawing";
}

TEST_F(Level6Test, TheMonsterJumpsTowardsThePlayerAndLeavesSpikes)
{
    struct Case {
        int difficulty;
        std::vector<Shown> after_first_jump;
        std::vector<Shown> after_second_jump;
        size_t spikes_after_first;
    };
    // clang-format off
    const Case cases[] = {
        {2, {{{4, 7}, "怪", bright_red}, {{6, 9}, "  ", -1}, {{5, 7}, "墙", bright_green}}, {{{4, 7}, "刺", grey}, {{2, 5}, "怪", bright_red}}, 0},
        {3,
         {{{4, 7}, "怪", bright_red}, {{5, 7}, "刺", grey}, {{4, 8}, "刺", grey}, {{3, 7}, "刺", grey}, {{4, 6}, "刺", grey}},
         {{{4, 7}, "  ", -1}, {{2, 5}, "怪", bright_red}, {{3, 5}, "刺", grey}, {{2, 6}, "刺", grey}, {{1, 5}, "刺", grey},
          {{2, 4}, "刺", grey}, {{5, 7}, "刺", grey}},
         4},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string on = "difficulty " + std::to_string(c.difficulty);
        ASSERT_TRUE(play(c.difficulty, Keys{"Enter", "Enter", "Ctrl+Z"}));
        expect_cells(at(1), c.after_first_jump, "first jump, " + on);
        expect_cells(at(2), c.after_second_jump, "second jump, " + on);
        EXPECT_EQ(maze_of(at(1)).find("刺").size(), c.spikes_after_first) << on;
    }
}

TEST_F(Level6Test, OnEasyTheMonsterNeverShowsNorSpikes)
{
    ASSERT_TRUE(play(1, Keys{"Enter", "Enter", "Enter", "Enter", "Ctrl+Z"}));
    for (size_t n = 0; n < 5; ++n) {
        EXPECT_TRUE(maze_of(at(n)).find("怪").empty()) << n;
        EXPECT_TRUE(maze_of(at(n)).find("刺").empty()) << n;
    }
}

TEST_F(Level6Test, SpikesOutsideTheGridAreSkipped)
{
    // Hard: the third jump lands in the top wall row, at (0,3); the cell
    // above is outside the grid.
    ASSERT_TRUE(play(3, Keys{"Enter", "Enter", "Enter", "Ctrl+Z"}));
    expect_cells(at(3),
                 {{{0, 3}, "怪", bright_red},
                  {{0, 2}, "刺", grey},
                  {{0, 4}, "刺", grey},
                  {{1, 3}, "刺", grey},
                  {{14, 3}, "墙", bright_green}},
                 "monster in row 0");
    EXPECT_EQ(maze_of(at(3)).find("刺").size(), maze_of(at(2)).find("刺").size() + 3);

    // Normal: the monster follows the player to the right edge and lands in
    // column 15, outside the grid: it is not drawn and sets no spike (a
    // spike there would land on (9,0)). The player has just stepped onto
    // the spike it left at (6,13).
    ASSERT_TRUE(play(2, Keys{"D", "D", "D", "D+W", "D", "Enter", "Enter", "D", "D", "Ctrl+Z"}));
    expect_cells(at(8), {{{6, 12}, "我", white}, {{6, 13}, "怪", bright_red}}, "monster at the edge");
    expect_cells(at(9), {{{6, 13}, "刺", grey}, {{9, 0}, "墙", bright_green}, {{8, 0}, "墙", bright_green}},
                 "monster in column 15");
    EXPECT_TRUE(maze_of(at(9)).find("怪").empty());
}

TEST_F(Level6Test, OnHardTheMonsterOnThePlayerDoesNotKill)
{
    // Its jump to (2,1) spikes the start (1,1) around it, not its own cell.
    ASSERT_TRUE(play(3, Keys{"Enter", "Enter", "Enter", "S", "Enter", "Ctrl+Z"}));
    expect_cells(at(4), {{{2, 1}, "怪", bright_red}, {{1, 1}, "刺", grey}, {{3, 1}, "刺", grey}, {{2, 2}, "刺", grey}},
                 "caught");
    EXPECT_EQ(at(4).row_of(spiked_text), -1);
    expect_cells(at(5), {{{2, 1}, "我", white}, {{4, 3}, "怪", bright_red}}, "the monster jumps on");
}

TEST_F(Level6Test, ASpikeSendsThePlayerBackToTheStartAndNoKeyCounts)
{
    struct Case {
        const char* what;
        int difficulty;
        Keys keys;
        Pos death;
        std::string shown_there;   // the player is never drawn on a death cell
        std::vector<Pos> monster;  // where the monster stands, unmoved by the death
    };
    const Case cases[] = {
        {"the corridor trap", 1, repeat("D", 5), {1, 6}, "刺", {}},
        {"the monster lands on the player", 2, {"Enter", "Enter", "Enter", "S"}, {2, 1}, "怪", {{2, 1}}},
        {"a spike beside the monster", 3, {"Enter", "D", "D"}, {1, 3}, "刺", {{0, 3}}},
    };
    for (const Case& c : cases) {
        const size_t n = c.keys.size();
        // The D at the spike's wait is not tested; Ctrl+Z leaves afterwards.
        ASSERT_TRUE(play(c.difficulty, c.keys + Keys{"D", "Ctrl+Z"})) << c.what;
        const Screen& death = at(n);
        EXPECT_EQ(maze_of(death).glyph(c.death), c.shown_there) << c.what;
        EXPECT_TRUE(maze_of(death).find("我").empty()) << c.what;
        EXPECT_EQ(death.row(15), "") << c.what;
        EXPECT_EQ(death.row(16), spiked_text) << c.what;
        EXPECT_EQ(death.attr_of(16, spiked_text), bright_magenta) << c.what;
        const Screen& after = at(n + 1);
        EXPECT_EQ(maze_of(after).player(), (Pos{1, 1})) << c.what;
        EXPECT_EQ(after.row_of(spiked_text), -1) << c.what;
        EXPECT_EQ(maze_of(death).find("怪"), c.monster) << c.what;
        EXPECT_EQ(maze_of(after).find("怪"), c.monster) << c.what;
        if (c.shown_there == "刺") {
            EXPECT_EQ(maze_of(after).glyph(c.death), "刺") << c.what << ": the spike stays";
        }
    }
}

TEST_F(Level6Test, OnNormalTheMonstersCellStaysASpikeWhenItJumpsOn)
{
    ASSERT_TRUE(play(2, Keys{"Enter", "Enter", "Enter", "S", "Enter", "Enter", "Ctrl+Z"}));
    expect_cells(at(6), {{{2, 1}, "刺", grey}, {{0, 3}, "怪", bright_red}, {{1, 1}, "我", white}}, "after the death");
}

TEST_F(Level6Test, LeavingByCtrlZWhenTheStartItselfIsASpike)
{
    // Hard: four jumps with the player at the start bring the monster to
    // (2,1), which spikes (1,1). Every pass is then a death at the start.
    ASSERT_TRUE(play(3, repeat("Enter", 4) + Keys{"Enter", "Enter", "Ctrl+Z"}));
    ASSERT_EQ(con.frames.size(), 7u);
    for (size_t n = 4; n < 7; ++n) {
        EXPECT_EQ(maze_of(at(n)).glyph({1, 1}), "刺") << n;
        EXPECT_EQ(at(n).row(16), spiked_text) << n;
        EXPECT_EQ(maze_of(at(n)).glyph({2, 1}), "怪") << n;
    }
}

TEST_F(Level6Test, RowSevenThrowsThePlayerBackAndCloses)
{
    const Keys to_8_6 = to_row_eight + Keys{"D", "D", "D"};
    ASSERT_TRUE(play(1, to_8_6 + Keys{"W", "Ctrl+Z"}));
    const size_t n = to_8_6.size();
    expect_cells(at(n), {{{8, 6}, "我", white}, {{7, 6}, "  ", -1}, {{6, 5}, "墙", bright_green}, {{6, 6}, "  ", -1}},
                 "before");
    expect_cells(at(n + 1),
                 {{{6, 6}, "我", white},
                  {{7, 5}, "墙", bright_green},
                  {{7, 6}, "墙", bright_green},
                  {{7, 7}, "墙", bright_green},
                  {{6, 5}, "  ", -1}},
                 "after W from (8,6)");
}

TEST_F(Level6Test, OnEasyStandingAtTheRightClosesTheWayDownAndOpensRowEight)
{
    const Keys to_6_13 = Keys{"S", "S", "S"} + repeat("D", 8) + Keys{"W", "D", "D", "S", "S", "S", "D", "D"};
    ASSERT_TRUE(play(1, to_6_13 + Keys{"Ctrl+Z"}));
    const size_t n = to_6_13.size();
    expect_cells(
        at(n - 1),
        {{{6, 12}, "我", white}, {{7, 13}, "  ", -1}, {{8, 7}, "墙", bright_green}, {{8, 8}, "墙", bright_green}},
        "before");
    expect_cells(at(n), {{{6, 13}, "我", white}, {{7, 13}, "墙", bright_green}, {{8, 7}, "  ", -1}, {{8, 8}, "  ", -1}},
                 "at (6,13)");
}

TEST_F(Level6Test, TheHiddenGapAndTheShortcutDoor)
{
    struct Case {
        int difficulty;
        Keys keys;
        Pos player;
    };
    // clang-format off
    const Case cases[] = {
        {1, {"D", "D", "D", "D", "W"}, {1, 5}},  // no gap on easy
        {2, {"D", "D", "D", "D", "W"}, {0, 5}},
        {2, {"D", "D", "D", "D+W"}, {0, 5}},
        {2, {"D", "D", "D", "D", "W", "A"}, {0, 5}},
        {2, {"D", "D", "D", "D", "W", "W"}, {0, 5}},
        {2, {"D", "D", "D", "D", "W", "D"}, {6, 11}},  // through the door in the same pass
        {2, {"D", "D", "D", "D", "W", "S"}, {1, 5}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = "difficulty " + std::to_string(c.difficulty) + ", " + c.keys.back();
        ASSERT_TRUE(play(c.difficulty, c.keys + Keys{"Ctrl+Z"})) << what;
        const Screen& s = at(c.keys.size());
        EXPECT_EQ(maze_of(s).player(), c.player) << what;
        EXPECT_EQ(maze_of(s).glyph({0, 6}), "门") << what;
    }
}

TEST_F(Level6Test, TheElevatorDoorIsEnteredOnlyFromAbove)
{
    // (8,11) and (8,13) stand on elevator walls, which stop S only.
    const Keys to_8_11 = to_row_eight + repeat("D", 8);
    ASSERT_TRUE(play(1, to_8_11 + Keys{"S", "D", "D", "S", "W", "Ctrl+Z"}));
    const size_t n = to_8_11.size();
    EXPECT_EQ(maze_of(at(n)).player(), (Pos{8, 11}));
    EXPECT_EQ(maze_of(at(n + 1)).player(), (Pos{8, 11})) << "S over an elevator wall";
    EXPECT_EQ(maze_of(at(n + 3)).player(), (Pos{8, 13}));
    EXPECT_EQ(maze_of(at(n + 4)).player(), (Pos{8, 13})) << "S over an elevator wall";
    EXPECT_EQ(maze_of(at(n + 5)).player(), (Pos{7, 13}));
}

// The elevator, columns 11 to 13 of rows 9 to 14, in the ride's three frames:
// 1 wall, 3 elevator wall, 2 door, 0 floor, P the player.
const char* const ride[3][6] = {
    {"111", "323", "3P3", "303", "333", "111"},
    {"111", "000", "323", "3P3", "303", "111"},
    {"111", "000", "000", "323", "3P3", "111"},
};

void expect_ride_frame(const Screen& s, int frame)
{
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) {
            const char code = ride[frame][r][c];
            const Pos cell{9 + r, 11 + c};
            const Shown want = code == '1'   ? Shown{cell, "墙", bright_green}
                               : code == '3' ? Shown{cell, "墙", bright_blue}
                               : code == '2' ? Shown{cell, "门", bright_blue}
                               : code == 'P' ? Shown{cell, "我", white}
                                             : Shown{cell, "  ", -1};
            expect_cells(s, {want}, "ride frame " + std::to_string(frame + 1));
        }
    EXPECT_EQ(maze_of(s).find("我").size(), 1u);
    EXPECT_TRUE(maze_of(s).find("刺").empty()) << "spikes show as floor in the ride";
    EXPECT_TRUE(maze_of(s).find("怪").empty());
    EXPECT_EQ(maze_of(s).glyph({8, 3}), "  ") << "so do the fake walls of row 8";
}

TEST_F(Level6Test, TheElevatorRideClearsTheLevel)
{
    struct Case {
        const char* what;
        int difficulty;
        Keys way;
        int progress;
        bool first_clear;
    };
    const Case cases[] = {
        {"easy, first clear", 1, easy_way, 5, true},
        {"normal by the shortcut, first clear", 2, shortcut_way, 5, true},
        {"easy, replay", 1, easy_way, 6, false},
        {"normal, replay", 2, shortcut_way, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_over(c.progress);
        coin = 30;
        ASSERT_TRUE(play(c.difficulty, c.way + Keys{"Enter"})) << c.what;
        ASSERT_EQ(con.frames.size(), c.way.size() + 1) << c.what;
        ASSERT_GE(con.wiped.size(), 2u);
        if (c.difficulty == 2) {
            EXPECT_FALSE(maze_of(at(c.way.size() - 1)).find("刺").empty()) << c.what << ": spikes before the ride";
        }
        expect_ride_frame(con.wiped[con.wiped.size() - 2], 0);
        expect_ride_frame(con.wiped[con.wiped.size() - 1], 1);
        const Screen& last = con.frames.back();
        expect_ride_frame(last, 2);
        EXPECT_EQ(std::vector<int>(con.sleeps.end() - 3, con.sleeps.end()), (std::vector<int>{1000, 1000, 1000}))
            << c.what;
        EXPECT_EQ(con.clock_ms, 3000) << c.what;
        if (c.first_clear) {
            expect_award(last, 15, 10);
            expect_record(6, 40, code_for(40, 6));
        } else {
            EXPECT_EQ(last.height(), 15) << "no narration, no prompt";
            expect_record(c.progress, 30, "");
        }
    }
}

// Hard: the search visits every state a play can reach, through all sixteen
// sets of held letters, deaths and the hidden gap included, and no pass ever
// enters the elevator door. The level itself is then played along walks
// that take every step of the search once (at a death, where no letter
// counts, the step with all four held) and must show, pass by pass, what the
// rules say.
TEST_F(Level6Test, OnHardNoKeysEverReachTheElevator)
{
    const level6::Search search = level6::explore(3);
    EXPECT_FALSE(search.elevator);
    bool died = false, in_the_gap = false;
    for (const level6::State& s : search.states) {
        died = died || s.on_spike();
        in_the_gap = in_the_gap || s.player == Pos{0, 5};
    }
    EXPECT_TRUE(died) << "the search goes on after deaths";
    EXPECT_TRUE(in_the_gap) << "the search climbs into the hidden gap";

    const int all_held = level6::held_D | level6::held_A | level6::held_S | level6::held_W;
    std::vector<std::vector<int>> untaken(search.states.size());
    for (size_t i = 0; i < search.states.size(); ++i) {
        if (search.states[i].on_spike()) {
            untaken[i] = {all_held};
        } else {
            for (int held = 0; held < level6::every_held; ++held) untaken[i].push_back(held);
        }
    }
    for (size_t from = 0; from < search.states.size(); ++from) {
        while (!untaken[from].empty()) {
            std::vector<int> walk = search.way[from];
            std::vector<size_t> passes{0};
            for (int held : walk) passes.push_back(search.next[passes.back()][static_cast<size_t>(held)]);
            while (!untaken[passes.back()].empty()) {
                const int held = untaken[passes.back()].back();
                untaken[passes.back()].pop_back();
                walk.push_back(held);
                passes.push_back(search.next[passes.back()][static_cast<size_t>(held)]);
            }
            Keys keys;
            for (int held : walk) keys.push_back(level6::key_event(held));
            keys.push_back("Ctrl+Z");
            ASSERT_TRUE(play(3, keys));
            ASSERT_EQ(con.frames.size(), passes.size());
            // The way to `from` was checked by the walks before.
            for (size_t n = search.way[from].size(); n < passes.size(); ++n) {
                const level6::State& s = search.states[passes[n]];
                const std::vector<std::string> rows = level6::rows_shown(s, 3);
                for (int r = 0; r < level6::side; ++r)
                    ASSERT_EQ(at(n).row(r), rows[static_cast<size_t>(r)]) << "row " << r << " after " << n << " keys";
                ASSERT_EQ(at(n).row(16) == spiked_text, s.on_spike()) << n << " keys";
            }
        }
    }
}

}  // namespace
}  // namespace liguang::testing
