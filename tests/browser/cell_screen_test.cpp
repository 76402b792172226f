// The web backend's screen grid and its GBK table, without a page: what the
// page draws is what these cells hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/web/cell_screen.h"

namespace liguang::platform {
namespace {

// One page cell taken apart. In the expectations below, `part` is 1 for a narrow character, 2 for
// the left half of a wide one and 0 for its right half.
struct Shown {
    char32_t point;
    int attr;
    int part;
};

// Lays the whole screen out afresh on each call, so a look after a write sees that write.
Shown shown(const GameScreen& screen, int row, int col)
{
    std::vector<PageCell> page;
    lay_out_page(screen, page);
    const PageCell& cell = page[static_cast<size_t>(row * GameScreen::columns + col)];
    // Attribute and part share one word: the mask keeps the low bits, the shift brings the part
    // down.
    return {cell.point, static_cast<int>(cell.attr_and_part & page_contract::attr_mask),
            static_cast<int>(cell.attr_and_part >> page_contract::part_shift)};
}

void expect_cell(const GameScreen& screen, int row, int col, char32_t point, int attr, int part)
{
    const Shown cell = shown(screen, row, col);
    EXPECT_EQ(cell.point, point) << "at " << row << "," << col;
    EXPECT_EQ(cell.attr, attr) << "at " << row << "," << col;
    EXPECT_EQ(cell.part, part) << "at " << row << "," << col;
}

TEST(PageScreen, AChineseCharacterFillsTwoCellsInTheAttribute)
{
    GameScreen screen;
    screen.set_attr(12);
    screen.write(utf8_to_gbk("墙a"));
    expect_cell(screen, 0, 0, U'墙', 12, 2);
    expect_cell(screen, 0, 1, ' ', 12, 0);
    expect_cell(screen, 0, 2, 'a', 12, 1);
    EXPECT_EQ(screen.cursor_col(), 3);
}

TEST(PageScreen, ALeadByteWaitsForItsTrailByteInTheNextWrite)
{
    const std::string wall = utf8_to_gbk("墙");
    GameScreen screen;
    screen.write(wall.substr(0, 1));
    // The lead byte alone does not move the cursor; the pair is placed once the second write
    // completes it.
    EXPECT_EQ(screen.cursor_col(), 0);
    screen.write(wall.substr(1));
    expect_cell(screen, 0, 0, U'墙', 7, 2);
}

TEST(PageScreen, ALeadByteWithoutATrailByteShowsAsOneUnknownCharacter)
{
    GameScreen screen;
    // A newline cannot be a trail byte, so 0xC7 becomes one '?' and the newline still takes
    // effect: row 1, column 0.
    screen.write("\xC7\n");
    expect_cell(screen, 0, 0, '?', 7, 1);
    EXPECT_EQ(screen.cursor_row(), 1);
    EXPECT_EQ(screen.cursor_col(), 0);
}

// An unassigned pair, then a letter: the letter stands in column 2, as on
// the terminal and the scripted console.
TEST(PageScreen, AnUnassignedPairTakesTwoColumnsAsOnEveryPlatform)
{
    GameScreen screen;
    // clang-format off
    screen.write("\xA2\xE3" "X");
    // clang-format on
    expect_cell(screen, 0, 0, '?', 7, 1);
    // The second column is a narrow blank of its own (part 1), not the right half of a wide
    // character (part 0).
    expect_cell(screen, 0, 1, ' ', 7, 1);
    expect_cell(screen, 0, 2, 'X', 7, 1);
    EXPECT_EQ(screen.cursor_col(), 3);
}

TEST(PageScreen, AWideCharacterThatDoesNotFitTheRowGoesToTheNext)
{
    GameScreen screen;
    // The dots leave one free cell at the end of row 0. The wide character needs two, so that cell
    // is a narrow blank and the character starts row 1.
    screen.write(std::string(GameScreen::columns - 1, '.') + utf8_to_gbk("我"));
    expect_cell(screen, 0, GameScreen::columns - 1, ' ', 7, 1);
    expect_cell(screen, 1, 0, U'我', 7, 2);
}

TEST(PageScreen, WritingOverHalfAWideCharacterBlanksItsOtherHalf)
{
    GameScreen screen;
    // The characters stand in columns 0-1 and 2-3. The dot replaces the left half of the first, so
    // column 1 turns blank and the second stays whole.
    screen.write(utf8_to_gbk("墙墙") + "\r.");
    expect_cell(screen, 0, 0, '.', 7, 1);
    expect_cell(screen, 0, 1, ' ', 7, 1);
    expect_cell(screen, 0, 2, U'墙', 7, 2);
    // The third dot lands on column 2, so the orphaned right half in column 3 has to go as well.
    screen.write("\r...");
    expect_cell(screen, 0, 3, ' ', 7, 1);
}

TEST(PageScreen, ClearFillsTheLeastScreenInTheAttributeAndHomesTheCursor)
{
    GameScreen screen;
    // least_rows + 3 newlines put the x on the row of that index, which makes least_rows + 4 rows;
    // the clear has to shrink the screen again.
    screen.write(std::string(GameScreen::least_rows + 3, '\n') + "x");
    EXPECT_EQ(screen.rows(), GameScreen::least_rows + 4);
    screen.set_attr(0x1F);
    screen.clear();
    EXPECT_EQ(screen.rows(), GameScreen::least_rows);
    EXPECT_EQ(screen.cursor_row(), 0);
    EXPECT_EQ(screen.cursor_col(), 0);
    expect_cell(screen, GameScreen::least_rows - 1, GameScreen::columns - 1, ' ', 0x1F, 1);
}

TEST(PageScreen, BackspaceBlanksTheLastTypedCharacter)
{
    GameScreen screen;
    screen.write("Qc");
    screen.erase_back();
    expect_cell(screen, 0, 1, ' ', 7, 1);
    EXPECT_EQ(screen.cursor_col(), 1);
    screen.erase_back();
    // Two characters, three erasures: the last finds the cursor at column 0 and leaves it there.
    screen.erase_back();
    EXPECT_EQ(screen.cursor_col(), 0);
}

TEST(GbkTable, ConvertsGameTextBothWaysAndMarksWhatGbkLacks)
{
    const struct {
        const char* utf8;
        std::string gbk;
    } cases[] = {
        {"当前版本:v1.0.1", "\xB5\xB1\xC7\xB0\xB0\xE6\xB1\xBE:v1.0.1"},
        {"砾光迷阵记", "\xC0\xF9\xB9\xE2\xC3\xD4\xD5\xF3\xBC\xC7"},
        {"◎·", "\xA1\xF2\xA1\xA4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_gbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8) << c.utf8;
    }
    // clang-format off
    EXPECT_EQ(utf8_to_gbk("a\xF0\x9F\x98\x80" "b"), "a?b");
    // 0xFF is no lead byte and the final 0xC7 has no trail byte; each gives one '?' and the b
    // between them survives.
    EXPECT_EQ(gbk_to_utf8("a\xFF" "b\xC7"), "a?b?");
    // clang-format on
}

}  // namespace
}  // namespace liguang::platform
