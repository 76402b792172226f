/*
 * Words the notice in several forms, longest first, and returns the first whose lines all fit the
 * window. Widths are counted in columns, not bytes.
 */
#include "platform/size_notice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace liguang::platform {
namespace {

// The columns a line takes: every character of the notice beyond ASCII is
// a Chinese one or a full-width mark, two columns wide.
int columns_of(const std::string& utf8)
{
    int columns = 0;
    for (size_t at = 0; at < utf8.size();) {
        // A bad byte decodes as U+FFFD with length 1, so it counts as two columns and the loop
        // still moves on.
        const Utf8Point read = decode_utf8(std::string_view(utf8).substr(at));
        columns += read.point < 0x80 ? 1 : 2;
        at += read.length;
    }
    return columns;
}

bool fits(const std::vector<std::string>& lines, int columns, int rows)
{
    if (static_cast<int>(lines.size()) > rows) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [columns](const std::string& line) { return columns_of(line) <= columns; });
}

}  // namespace

std::vector<std::string> size_notice_lines(int need_columns, int need_rows, int columns, int rows)
{
    const std::string need_c = std::to_string(need_columns), need_r = std::to_string(need_rows);
    const std::string have_c = std::to_string(columns), have_r = std::to_string(rows);
    const std::vector<std::vector<std::string>> forms = {
        {"窗口太小,画面显示不下。",
         "本画面需要 " + need_c + " 列 " + need_r + " 行,当前窗口只有 " + have_c + " 列 " + have_r + " 行。",
         "请把窗口调大,画面随即显示。"},
        {"窗口太小,画面显示不下。", "本画面需要 " + need_c + " 列 " + need_r + " 行,",
         "当前窗口只有 " + have_c + " 列 " + have_r + " 行。", "请把窗口调大。"},
        {"窗口太小", "需要 " + need_c + " 列 " + need_r + " 行", "现在 " + have_c + " 列 " + have_r + " 行"},
        {"窗口太小", "需要" + need_c + "x" + need_r, "现有" + have_c + "x" + have_r},
        {"需要" + need_c + "x" + need_r},
    };
    // Nothing fits a window of size 0, so without this test an unknown size would get the shortest
    // form.
    if (columns <= 0 || rows <= 0) return forms.front();
    // For a need of 80 x 32 in a window of 12 x 3, the third form is 16 columns wide, so the
    // fourth, at most 9 wide, is chosen.
    for (const auto& form : forms)
        if (fits(form, columns, rows)) return form;
    return forms.back();
}

}  // namespace liguang::platform
