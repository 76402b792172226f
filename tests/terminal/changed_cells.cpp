#include "changed_cells.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/ansi/screen_writer.h"
#include "platform/ansi/sequences.h"
#include "text/text.h"

namespace liguang::testing {
namespace {

using namespace platform::sequences;

std::string csi(int n, char letter)
{
    return std::string(platform::sequences::csi) + (n == 1 ? std::string() : std::to_string(n)) + letter;
}

// Sideways by `distance` columns: CSI n C or CSI n D.
std::string sideways(int distance)
{
    if (distance == 0) return "";
    return distance > 0 ? csi(distance, 'C') : csi(-distance, 'D');
}

// Up or down: one line by IND or RI, more by CUD or CUU.
std::string vertical(int down)
{
    if (down == 1) return std::string(cursor_down_line);
    if (down == -1) return std::string(cursor_up_line);
    return down == 0 ? "" : down > 0 ? csi(down, 'B') : csi(-down, 'A');
}

// The shortest of the moves a writer has: an absolute position, up or down
// and then sideways, a carriage return first, or line feeds.
std::string move(int row, int col, int to_row, int to_col)
{
    if (row == to_row && col == to_col) return "";
    const int down = to_row - row;
    const std::string up_or_down = vertical(down);
    std::vector<std::string> moves = {
        std::string(platform::sequences::csi) + std::to_string(to_row + 1) +
            (to_col == 0 ? "" : ";" + std::to_string(to_col + 1)) + "H",
        up_or_down + sideways(to_col - col),
        up_or_down + "\r" + sideways(to_col),
    };
    if (down > 0 && down <= 3) {
        std::string feeds;
        for (int i = 0; i < down; ++i) feeds += "\r\n";
        moves.push_back(feeds + sideways(to_col));
    }
    return *std::min_element(moves.begin(), moves.end(),
                             [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
}

const platform::TextCell& cell_at(const Screen& screen, int r, int col)
{
    static const platform::TextCell blank;
    if (r >= screen.height()) return blank;
    const auto& row = screen.rows[static_cast<size_t>(r)];
    return col < static_cast<int>(row.size()) ? row[static_cast<size_t>(col)] : blank;
}

int columns(const Screen& screen, int r)
{
    return r < screen.height() ? static_cast<int>(screen.rows[static_cast<size_t>(r)].size()) : 0;
}

}  // namespace

const std::string& terminal_bytes(const std::string& gbk)
{
    static std::map<std::string, std::string> sent;
    auto found = sent.find(gbk);
    if (found != sent.end()) return found->second;
    static platform::GlyphBytes glyphs(platform::Charset::utf8);
    platform::Cells cells;
    cells.write(gbk);
    return sent[gbk] = std::string(glyphs(cells.at(0, 0).glyph));
}

std::string changed_cells_minimum(const Screen& before, const Screen& after, int width, TerminalPen& pen)
{
    std::string bytes;
    const int rows = std::max(before.height(), after.height());
    for (int r = 0; r < rows; ++r) {
        const int cols = std::max(columns(before, r), columns(after, r));
        for (int col = 0; col < cols; ++col) {
            const platform::TextCell& now = cell_at(after, r, col);
            if (now == cell_at(before, r, col)) continue;
            if (now.glyph.empty()) continue;  // the right half of a wide character
            bytes += move(pen.row, pen.col, r, col);
            if (now.attr != pen.attr) {
                bytes += platform::sgr_change(pen.attr, now.attr);
                pen.attr = now.attr;
            }
            bytes += terminal_bytes(now.glyph);
            pen.row = r;
            // A character in the last column leaves the cursor on it.
            pen.col = std::min(col + (is_gbk_lead(static_cast<unsigned char>(now.glyph[0])) ? 2 : 1), width - 1);
        }
    }
    return bytes;
}

}  // namespace liguang::testing
