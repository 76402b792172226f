#include "changed_cells.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/ansi/screen_writer.h"

namespace liguang::bench {
namespace {

constexpr std::size_t shortest_move = 3;  // CSI C

const testing::Cell& cell_at(const testing::Screen& screen, int r, int col)
{
    static const testing::Cell blank;
    if (r >= screen.height()) return blank;
    const auto& row = screen.rows[static_cast<size_t>(r)];
    return col < static_cast<int>(row.size()) ? row[static_cast<size_t>(col)] : blank;
}

bool same(const testing::Cell& a, const testing::Cell& b) { return a.glyph == b.glyph && a.attr == b.attr; }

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
    bool in_run = false;
    const int rows = std::max(before.height(), after.height());
    for (int r = 0; r < rows; ++r) {
        int cols = 0;
        if (r < before.height()) cols = static_cast<int>(before.rows[static_cast<size_t>(r)].size());
        if (r < after.height()) cols = std::max(cols, static_cast<int>(after.rows[static_cast<size_t>(r)].size()));
        in_run = false;
        for (int col = 0; col < cols; ++col) {
            const testing::Cell& now = cell_at(after, r, col);
            if (same(now, cell_at(before, r, col))) {
                in_run = false;
                continue;
            }
            if (!in_run) bytes += shortest_move;
            in_run = true;
            if (now.glyph.empty()) continue;  // the right half of a wide character
            if (now.attr != pen) {
                bytes += platform::sgr(now.attr).size();
                pen = now.attr;
            }
            bytes += bytes_of(now.glyph);
        }
    }
    return bytes;
}

}  // namespace liguang::bench
