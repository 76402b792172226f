// Reading a level off the screen: the cells of its grid, every cell two
// console columns wide, and the rows a narration takes.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "levels/frame.h"
#include "platform/console.h"
#include "scripted_console.h"

namespace liguang {
inline void PrintTo(const Pos& p, std::ostream* os) { *os << "(" << p.row << "," << p.col << ")"; }
}  // namespace liguang

namespace liguang::testing {

// A grid drawn from screen row `top` down: cell (row, col) sits at screen
// row top + row, console column 2 * col.
struct GridView {
    const Screen& screen;
    int top;
    int rows;
    int cols;

    // What the cell shows, in UTF-8: one full-width glyph, or two spaces
    // (a column never written counts as a space); "" off the screen.
    std::string glyph(Pos p) const
    {
        if (top < 0 || p.row < 0 || top + p.row >= screen.height()) return std::string();
        const auto& cells = screen.rows[static_cast<size_t>(top + p.row)];
        std::string gbk;
        for (size_t col = static_cast<size_t>(2 * p.col); col < static_cast<size_t>(2 * p.col + 2); ++col)
            gbk += col < cells.size() ? cells[col].glyph : " ";
        return platform::gbk_to_utf8(gbk);
    }

    // The colour of the cell's first column.
    int attr(Pos p) const { return screen.attr(top + p.row, 2 * p.col); }

    // The text of a grid row, trailing blanks removed.
    std::string row(int r) const { return screen.row(top + r); }

    // Every cell showing `utf8`, row by row.
    std::vector<Pos> find(const std::string& utf8) const
    {
        std::vector<Pos> found;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (glyph({r, c}) == utf8) found.push_back({r, c});
        return found;
    }

    // The one cell showing `utf8`; none when it shows nowhere or in more
    // than one cell.
    std::optional<Pos> only(const std::string& utf8) const
    {
        const std::vector<Pos> found = find(utf8);
        if (found.size() != 1) return std::nullopt;
        return found.front();
    }

    std::optional<Pos> player() const { return only("我"); }
};

// A grid that takes the last `rows` rows of the screen, below any header.
inline GridView grid_at_bottom(const Screen& screen, int rows, int cols)
{
    return GridView{screen, screen.height() - rows, rows, cols};
}

// The rows a narration shows on the screen: one per line break, the pause
// marks not shown.
inline std::vector<std::string> shown(std::string_view narration)
{
    std::vector<std::string> rows(1);
    for (char c : narration) {
        if (c == ' ')
            rows.emplace_back();
        else if (c != '*')
            rows.back() += c;
    }
    return rows;
}

// How many rows the narration takes.
inline int lines_of(std::string_view narration) { return static_cast<int>(shown(narration).size()); }

// Whether the screen starts with the rows of the narration.
inline bool shows(const Screen& screen, std::string_view narration)
{
    const std::vector<std::string> rows = shown(narration);
    for (size_t r = 0; r < rows.size(); ++r)
        if (screen.row(static_cast<int>(r)) != rows[r]) return false;
    return true;
}

// Whether two screens show the same characters in the same colours.
inline bool same_picture(const Screen& a, const Screen& b)
{
    if (a.height() != b.height()) return false;
    for (int r = 0; r < a.height(); ++r) {
        const auto& left = a.rows[static_cast<size_t>(r)];
        const auto& right = b.rows[static_cast<size_t>(r)];
        if (left.size() != right.size()) return false;
        for (size_t col = 0; col < left.size(); ++col)
            if (left[col].glyph != right[col].glyph || left[col].attr != right[col].attr) return false;
    }
    return true;
}

}  // namespace liguang::testing
