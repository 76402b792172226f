// Reading a level's grid off the screen: every cell is two console columns
// wide, so cell (row, col) sits at screen row top + row, column 2 * col.
#pragma once

#include <string>
#include <vector>

#include "levels/frame.h"
#include "platform/console.h"
#include "scripted_console.h"

namespace liguang::testing {

struct GridView {
    const Screen& screen;
    int top;  // the screen row of the grid's row 0
    int rows;
    int cols;

    // What the cell shows, in UTF-8: one full-width glyph, or two spaces.
    std::string glyph(Pos p) const
    {
        if (p.row < 0 || top + p.row >= screen.height()) return std::string();
        const auto& cells = screen.rows[static_cast<size_t>(top + p.row)];
        std::string bytes;
        for (size_t col = static_cast<size_t>(2 * p.col); col < static_cast<size_t>(2 * p.col + 2); ++col)
            if (col < cells.size()) bytes += cells[col].glyph;
        return platform::gbk_to_utf8(bytes);
    }

    // The colour of the cell's first column.
    int attr(Pos p) const { return screen.attr(top + p.row, 2 * p.col); }

    // Every cell showing `utf8`, row by row.
    std::vector<Pos> find(const std::string& utf8) const
    {
        std::vector<Pos> found;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (glyph({row, col}) == utf8) found.push_back({row, col});
        return found;
    }
};

}  // namespace liguang::testing
