/*
 * Flattens the game's screen into one row-by-row array for the page, each GBK glyph turned into a
 * Unicode code point.
 */
#include "platform/web/cell_screen.h"

#include "platform/web/gbk.h"

namespace liguang::platform {
namespace {

PageCell page_cell(const Cell& cell)
{
    using namespace page_contract;
    // The right half carries only a space: its character's code point is in the left cell.
    if (cell.glyph == right_half) return {' ', cell.attr | (part_right << part_shift)};
    if (width_of(cell.glyph) == 1) return {cell.glyph, cell.attr | (part_whole << part_shift)};
    const char32_t point = gbk_pair(static_cast<unsigned char>(cell.glyph >> 8), static_cast<unsigned char>(cell.glyph));
    return {point, cell.attr | (part_left << part_shift)};
}

}  // namespace

void lay_out_page(const GameScreen& screen, std::vector<PageCell>& page)
{
    const Cells& cells = screen.cells();
    constexpr int cols = GameScreen::columns;
    // Blanks every cell first, so that those the loop doesn't reach show nothing from the last
    // call.
    page.assign(static_cast<size_t>(screen.rows()) * cols, page_cell(cells.blank()));
    for (int row = 0; row < cells.lines(); ++row) {
        const Cells::Row& drawn = cells.rows()[static_cast<size_t>(row)];
        for (size_t col = 0; col < drawn.size(); ++col)
            page[static_cast<size_t>(row * cols) + col] = page_cell(drawn[col]);
    }
}

}  // namespace liguang::platform
