// The page's screen as the Windows console keeps it: a grid of cells, each a
// character and its attribute; a Chinese character fills two cells. The page
// draws the grid; nothing here touches the page.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace liguang::platform {

struct Cell {
    std::uint32_t point = ' ';
    // The attribute in the low 16 bits; above them the cell's part of its
    // character: 1 a whole narrow one, 2 the left of a wide one, 0 its right.
    std::uint32_t attr_and_part = 7 | (1u << 16);
};

class CellScreen {
public:
    static constexpr int cols = 80;
    static constexpr int least_rows = 32;

    CellScreen();
    void write(std::string_view gbk);
    void attr(std::uint16_t attr) { attr_ = attr; }
    std::uint16_t attr() const { return attr_; }
    // Fills the screen with spaces in the current attribute, cursor home.
    void clear();
    // Steps back over the last narrow character of this row and blanks it
    // (a typed answer's Backspace).
    void erase_back();
    void cursor(bool visible) { cursor_visible_ = visible; }

    const std::vector<Cell>& cells() const { return cells_; }
    int rows() const { return static_cast<int>(cells_.size()) / cols; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }

private:
    void put(char32_t point, int width);
    void new_line();
    Cell& at(int row, int col) { return cells_[static_cast<size_t>(row * cols + col)]; }

    std::vector<Cell> cells_;
    std::uint16_t attr_ = 7;
    int row_ = 0;
    int col_ = 0;
    int lead_ = -1;  // a lead byte waiting for its trail byte
    bool cursor_visible_ = true;
};

}  // namespace liguang::platform
