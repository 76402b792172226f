// The page's screen: the console's cells (platform/cells.h) laid out as the
// page draws them, 80 columns and at least 32 rows, a line longer than the
// row going on in the next. Nothing here touches the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/web/page_contract.h"

namespace liguang::platform {

// One cell as the page reads it, laid out by the contract with the page
// (site/contract.mjs, made page_contract.h by the build): the code point,
// then the attribute with the cell's part of its character above it.
struct PageCell {
    std::uint32_t point = ' ';
    std::uint32_t attr_and_part = 7 | (page_contract::part_whole << page_contract::part_shift);
};
static_assert(sizeof(PageCell) == page_contract::cell_words * sizeof(std::uint32_t));
static_assert(offsetof(PageCell, point) == page_contract::cell_point_word * sizeof(std::uint32_t));
static_assert(offsetof(PageCell, attr_and_part) == page_contract::cell_attr_word * sizeof(std::uint32_t));

class CellScreen {
public:
    static constexpr int cols = smallest_window_columns;
    static constexpr int least_rows = smallest_window_rows;

    void write(std::string_view gbk) { cells_.write(gbk); }
    void attr(std::uint16_t attr) { cells_.attr(attr); }
    std::uint16_t attr() const { return cells_.attr(); }
    // Fills the screen with spaces in the current attribute, cursor home.
    void clear() { cells_.clear(cells_.attr()); }
    // Steps back over the last narrow character of this row and blanks it
    // (a typed answer's Backspace).
    void erase_back() { cells_.erase_back(); }
    void cursor(bool visible) { cursor_visible_ = visible; }

    // Every cell, row by row, as the page draws them.
    const std::vector<PageCell>& cells() const;
    int rows() const;
    int cursor_row() const { return cells_.cursor_row(); }
    int cursor_col() const { return cells_.cursor_col(); }
    bool cursor_visible() const { return cursor_visible_; }

private:
    Cells cells_{cols};
    mutable std::vector<PageCell> page_;
    bool cursor_visible_ = true;
};

}  // namespace liguang::platform
