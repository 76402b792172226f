// The screen as the game drew it: the console's cells (cells.h) 80 columns
// wide and at least 32 rows high, a line longer than a row going on in the
// next, built from the game's GBK bytes alone. The page shows it, and a
// recording and a replay hash every frame of it, so every platform gets the
// same grid and the same hash from the same play. No I/O.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cells.h"
#include "platform/console.h"

namespace liguang::platform {

class GameScreen {
public:
    static constexpr int columns = smallest_window_columns;
    static constexpr int least_rows = smallest_window_rows;

    void write(std::string_view gbk) { cells_.write(gbk); }
    void set_attr(std::uint16_t attr) { cells_.attr(attr); }
    std::uint16_t attr() const { return cells_.attr(); }
    // Fills the screen with spaces in the current attribute, cursor home.
    void clear() { cells_.clear(cells_.attr()); }
    // The attribute of the blanks the last clear left.
    std::uint16_t cleared_attr() const { return cells_.blank().attr; }
    // Steps back over the last narrow character of this row and blanks it
    // (a typed answer's Backspace).
    void erase_back() { cells_.erase_back(); }
    void show_cursor(bool visible) { cursor_visible_ = visible; }

    const Cells& cells() const { return cells_; }
    TextCell at(int row, int col) const { return text_cell(cells_.at(row, col)); }
    // The rows drawn, and never fewer than least_rows.
    int rows() const;
    // The rows down to the last one that holds anything but blanks of the
    // attribute the screen was cleared with.
    int used_rows() const;
    // FNV-1a over the used rows' glyphs and attributes.
    std::uint32_t hash() const;
    int cursor_row() const { return cells_.cursor_row(); }
    int cursor_col() const { return cells_.cursor_col(); }
    bool cursor_visible() const { return cursor_visible_; }

private:
    Cells cells_{columns};
    bool cursor_visible_ = true;
};

}  // namespace liguang::platform
