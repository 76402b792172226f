// The notice shown instead of a screen while the window is too small for
// it, in the words of every platform: the longest of its forms that fits the
// window, down to one of 10 columns and 3 rows.
#pragma once

#include <string>
#include <vector>

namespace liguang::platform {

// The notice's lines (UTF-8) for a screen that needs need_columns x
// need_rows in a window of columns x rows (0 x 0: a window of unknown size).
std::vector<std::string> size_notice_lines(int need_columns, int need_rows, int columns, int rows);

}  // namespace liguang::platform
