// The screen as the game drew it, kept by a recording and a replay to hash
// every frame: the console's cells (80 columns, a Chinese character two of
// them), built from the game's GBK bytes alone, so that every home gets the
// same grid and the same hash from the same play.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace liguang::recording {

struct GridCell {
    std::string glyph = " ";  // GBK bytes; empty for the right half of a wide character
    std::uint16_t attr = 7;
};

class FrameGrid {
public:
    static constexpr int columns = 80;
    static constexpr int least_rows = 32;

    FrameGrid();
    void write(std::string_view gbk);
    void set_attr(std::uint16_t attr) { attr_ = attr; }
    std::uint16_t attr() const { return attr_; }
    // The attribute of the blanks the last clear left.
    std::uint16_t cleared_attr() const { return cleared_attr_; }
    void clear();

    int rows() const { return static_cast<int>(cells_.size()) / columns; }
    const GridCell& at(int row, int col) const { return cells_[static_cast<std::size_t>(row * columns + col)]; }
    // The rows down to the last one that holds anything but blanks of the
    // attribute the screen was cleared with.
    int used_rows() const;
    // FNV-1a over the used rows' glyphs and attributes.
    std::uint32_t hash() const;

private:
    void put(std::string glyph, int width);
    void new_line();
    GridCell& cell(int row, int col) { return cells_[static_cast<std::size_t>(row * columns + col)]; }
    bool blank(const GridCell& cell) const { return cell.glyph == " " && cell.attr == cleared_attr_; }

    std::vector<GridCell> cells_;
    std::uint16_t attr_ = 7;
    std::uint16_t cleared_attr_ = 7;
    int row_ = 0;
    int col_ = 0;
    int lead_ = -1;  // a lead byte waiting for its trail byte
};

}  // namespace liguang::recording
