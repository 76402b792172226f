// The screen as the game drew it, kept by a recording and a replay to hash
// every frame: the console's cells (80 columns, a Chinese character two of
// them), built from the game's GBK bytes alone, so that every home gets the
// same grid and the same hash from the same play.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cells.h"
#include "platform/console.h"

namespace liguang::recording {

struct GridCell {
    std::string glyph = " ";  // GBK bytes; empty for the right half of a wide character
    std::uint16_t attr = 7;
};

class FrameGrid {
public:
    static constexpr int columns = platform::smallest_window_columns;
    static constexpr int least_rows = platform::smallest_window_rows;

    void write(std::string_view gbk) { cells_.write(gbk); }
    void set_attr(std::uint16_t attr) { cells_.attr(attr); }
    std::uint16_t attr() const { return cells_.attr(); }
    // The attribute of the blanks the last clear left.
    std::uint16_t cleared_attr() const { return cells_.blank().attr; }
    void clear() { cells_.clear(cells_.attr()); }

    GridCell at(int row, int col) const;
    // The rows down to the last one that holds anything but blanks of the
    // attribute the screen was cleared with.
    int used_rows() const;
    // FNV-1a over the used rows' glyphs and attributes.
    std::uint32_t hash() const;

private:
    platform::Cells cells_{columns};
};

}  // namespace liguang::recording
