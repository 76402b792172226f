// The one cell model: what each kind of byte shows, and the same columns on
// the terminal and on the scripted console (the browser's screen has its own
// test beside its build).
#include <gtest/gtest.h>

#include <string>

#include "emulated_terminal.h"
#include "platform/ansi/screen_writer.h"
#include "platform/cells.h"
#include "scripted_console.h"

namespace liguang::testing {
namespace {

using platform::Cells;

// The glyphs of row 0 as text, a right half as '>'.
std::string glyphs_of(const Cells& cells)
{
    std::string shown;
    for (const platform::Cell& cell : cells.rows()[0])
        shown += cell.glyph == platform::right_half ? std::string(">")
                                                    : platform::gbk_to_utf8(platform::gbk_of_glyph(cell.glyph));
    return shown;
}

TEST(Cells, EachKindOfByteShowsAsDecidedOnce)
{
    // clang-format off
    const struct {
        const char* name;
        std::string gbk;
        std::string shown;
    } cases[] = {
        {"an assigned pair is one wide character", "\xCE\xD2" "X", "我>X"},
        {"an unassigned pair is a question mark and a blank", "\xA2\xE3" "X", "? X"},
        {"a lead byte without its trail byte is one question mark", "\xC7" "\x1F" "X", "?X"},
        {"0x80 and 0xFF are question marks", "\x80\xFF" "X", "??X"},
        {"other control bytes show nothing", "\x07\x1b" "X", "X"},
        {"a carriage return goes back to the line's start", "ab\rX", "Xb"},
        {"writing over half a wide character blanks its other half", "\xCE\xD2\rX", "X "},
    };
    // clang-format on
    for (const auto& c : cases) {
        Cells cells;
        cells.write(c.gbk);
        EXPECT_EQ(glyphs_of(cells), c.shown) << c.name;
    }
}

TEST(Cells, ALeadByteWaitsForItsTrailByteInTheNextWrite)
{
    Cells cells;
    cells.write("\xCE");
    EXPECT_EQ(cells.cursor_col(), 0);
    cells.write("\xD2");
    EXPECT_EQ(glyphs_of(cells), "我>");
    EXPECT_EQ(cells.cursor_col(), 2);
}

// An unassigned pair, then a letter: the letter stands in column 2 on every
// platform, as the console counts the pair's two bytes.
// clang-format off
const std::string drift = "\xA2\xE3" "X";
// clang-format on

TEST(UnassignedPair, KeepsTheLetterAfterItInColumnTwoOnTheTerminal)
{
    for (platform::Charset charset : {platform::Charset::utf8, platform::Charset::gbk}) {
        platform::ScreenWriter writer(charset);
        writer.text(drift);
        EmulatedTerminal terminal(5, 20);
        terminal.feed(writer.frame({5, 20}));
        EXPECT_EQ(terminal.glyph(0, 2), "X");
        EXPECT_EQ(terminal.glyph(0, 0), "?");
    }
}

TEST(UnassignedPair, KeepsTheLetterAfterItInColumnTwoOnTheScriptedConsole)
{
    ScriptedConsole console;
    console.write(drift);
    EXPECT_EQ(console.screen.find(0, "X"), 2);
    EXPECT_EQ(console.screen.row(0), "? X");
}

}  // namespace
}  // namespace liguang::testing
