// The benchmarks' yardstick, the changed cells alone, is a true drawing: sent
// to a terminal that shows one screen, it leaves the next, every glyph and
// colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changed_cells.h"
#include "emulated_terminal.h"
#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "scripted_console.h"

namespace liguang::testing {
namespace {

constexpr int rows = 50;
constexpr int cols = 120;

// The colours of a cell; blank cells past the end of a row are white on black.
int attr_at(const Screen& screen, int r, int col)
{
    const int attr = screen.attr(r, col);
    return attr < 0 ? 7 : attr;
}

// The first cell where the terminal shows another glyph or colour than the
// screen ("" when none).
std::string difference(const EmulatedTerminal& term, const Screen& screen)
{
    for (int r = 0; r < term.rows; ++r) {
        if (term.row(r) != screen.row(r))
            return "row " + std::to_string(r) + ": \"" + term.row(r) + "\" for \"" + screen.row(r) + "\"";
        for (int col = 0; col < term.cols; ++col)
            if (term.attr(r, col) != attr_at(screen, r, col))
                return "row " + std::to_string(r) + " col " + std::to_string(col) + ": colour " +
                       std::to_string(term.attr(r, col)) + " for " + std::to_string(attr_at(screen, r, col));
    }
    return "";
}

struct Play {
    const char* name;
    void (*prepare)();
    Keys keys;
    void (*level)(platform::Console&);
};

// clang-format off
const Play plays[] = {
    {"level 7 towards the boss", [] { hide_story = 1; shop[0] = 1; },
     keys("S S S D D D S D D D D S D S S D S D S D D S D S D S S D D D D W D S D S D S D S D S D D D D D S S S"),
     case7},
    {"level 5 with the monster", [] { hide_story = 1; }, keys("D D D D D D S S D S D D S S D D D S"), case5},
};
// clang-format on

using MinimumTest = GameTest;

TEST_F(MinimumTest, EachFrameOfAPlayLeavesTheNextScreen)
{
    for (const Play& play : plays) {
        SCOPED_TRACE(play.name);
        reset_state();
        ScriptedConsole console(play.keys);
        play.prepare();
        try {
            play.level(console);
        } catch (const ScriptExhausted&) {
        }
        ASSERT_GT(console.frames.size(), 10u);

        EmulatedTerminal term(rows, cols);
        TerminalPen pen;
        const Screen blank;
        const Screen* shown = &blank;
        // Forwards and back again, so that cells come back as well as go.
        std::vector<size_t> order;
        for (size_t i = 0; i < console.frames.size(); ++i) order.push_back(i);
        for (size_t i = console.frames.size() - 1; i-- > 0;) order.push_back(i);
        for (size_t pass : order) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            const Screen& next = console.frames[pass];
            term.feed(changed_cells_minimum(*shown, next, cols, pen));
            ASSERT_EQ(difference(term, next), "");
            ASSERT_EQ(term.pen(), pen.attr);
            shown = &next;
        }
    }
}

Screen screen_of(const std::vector<std::string>& lines, std::uint16_t attr)
{
    Screen screen;
    for (const std::string& text : lines) {
        screen.rows.emplace_back();
        for (char c : text) screen.rows.back().push_back({std::string(1, c), attr});
    }
    return screen;
}

TEST(Minimum, ReachesTheNextRowAfterTheLastColumn)
{
    const Screen before = screen_of({"..........", "..........", ".........."}, 7);
    Screen after = before;
    after.rows[0][9] = {"x", 12};
    after.rows[1][9] = {"y", 12};
    after.rows[2][0] = {"z", 7};
    after.rows[2][9] = {"w", 7};
    EmulatedTerminal term(3, 10);
    TerminalPen pen;
    term.feed(changed_cells_minimum(Screen{}, before, 10, pen));
    term.feed(changed_cells_minimum(before, after, 10, pen));
    EXPECT_EQ(difference(term, after), "");
}

TEST(Minimum, SendsNothingForAScreenThatStayed)
{
    const Screen screen = screen_of({"a line", "another"}, 14);
    TerminalPen pen;
    EXPECT_EQ(changed_cells_minimum(screen, screen, 10, pen), "");
}

}  // namespace
}  // namespace liguang::testing
