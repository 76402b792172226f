/*
 * Prices the step from one screen to the next by walking both cell by cell and adding up byte
 * counts; no output string is built. The walk carries a cursor position and a colour from one
 * changed cell to the next, so each cost depends on what went before it. Moves are worked out by
 * arithmetic, while colour changes and glyphs are measured with the game's own terminal code.
 */
#include "changed_cells.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "console/text.h"
#include "platform/ansi/screen_writer.h"

namespace liguang::bench {
namespace {

std::size_t digits(int n) { return std::to_string(n).size(); }

// CSI n and a letter; CSI and the letter alone for one.
std::size_t step(int distance)
{
    if (distance == 0) return 0;
    return distance == 1 ? 3 : 3 + digits(distance);
}

// The shortest of the moves a writer has: an absolute position, up or down
// and then sideways, a carriage return first, or line feeds.
std::size_t move_cost(int row, int col, int to_row, int to_col)
{
    // A cell that directly follows the last one sent costs no move. Otherwise, going from row 4,
    // column 10 to row 5, column 0 costs 4 as an absolute position, 8 by down and sideways, 4 with
    // a carriage return and 2 by line feed, so 2 wins.
    if (row == to_row && col == to_col) return 0;
    std::size_t best = to_col == 0 ? 3 + digits(to_row + 1) : 4 + digits(to_row + 1) + digits(to_col + 1);
    const int down = to_row - row;
    const std::size_t vertical = step(std::abs(down));
    best = std::min(best, vertical + step(std::abs(to_col - col)));
    best = std::min(best, vertical + 1 + step(to_col));
    // Line feeds are charged two bytes a row and leave the cursor in column 0. At three rows they
    // cost 6 against 5 for a move down with a carriage return, so the limit loses nothing.
    if (down > 0 && down <= 3) best = std::min(best, 2 * static_cast<std::size_t>(down) + step(to_col));
    return best;
}

const testing::Cell& cell_at(const testing::Screen& screen, int r, int col)
{
    // Static because a reference to it is returned. Rows and columns past a screen's end compare
    // as this cell.
    static const testing::Cell blank;
    if (r >= screen.height()) return blank;
    const auto& row = screen.rows[static_cast<size_t>(r)];
    return col < static_cast<int>(row.size()) ? row[static_cast<size_t>(col)] : blank;
}

bool same(const testing::Cell& a, const testing::Cell& b) { return a.glyph == b.glyph && a.attr == b.attr; }

// A fresh writer measures each distinct glyph once; the map answers every later request.
std::size_t bytes_of(const std::string& gbk)
{
    static std::map<std::string, std::size_t> sizes;
    auto found = sizes.find(gbk);
    if (found != sizes.end()) return found->second;
    platform::ScreenWriter writer(platform::Charset::utf8, platform::Drawing::full);
    writer.text(gbk);
    return sizes[gbk] = writer.since_clear().size();
}

}  // namespace

std::size_t changed_cells_minimum(const testing::Screen& before, const testing::Screen& after)
{
    std::size_t bytes = 0;
    int pen = 7;
    int at_row = 0, at_col = 0;
    const int rows = std::max(before.height(), after.height());
    for (int r = 0; r < rows; ++r) {
        int cols = 0;
        if (r < before.height()) cols = static_cast<int>(before.rows[static_cast<size_t>(r)].size());
        if (r < after.height()) cols = std::max(cols, static_cast<int>(after.rows[static_cast<size_t>(r)].size()));
        for (int col = 0; col < cols; ++col) {
            const testing::Cell& now = cell_at(after, r, col);
            if (same(now, cell_at(before, r, col))) continue;
            if (now.glyph.empty()) continue;  // the right half of a wide character
            bytes += move_cost(at_row, at_col, r, col);
            at_row = r;
            // A wide glyph at column 4 leaves the cursor at column 6, so a changed cell there
            // needs no move.
            at_col = col + (is_lead_byte(static_cast<unsigned char>(now.glyph[0])) ? 2 : 1);
            if (now.attr != pen) {
                bytes += platform::sgr_change(pen, now.attr).size();
                pen = now.attr;
            }
            bytes += bytes_of(now.glyph);
        }
    }
    return bytes;
}

}  // namespace liguang::bench
