#include "platform/win32/window_size.h"

#include <algorithm>
#include <string>

namespace liguang::platform {

ConsoleLayout grown(const ConsoleLayout& now, int largest_columns, int largest_rows)
{
    ConsoleLayout next = now;
    next.buffer_columns = std::max(now.buffer_columns, smallest_window_columns);
    next.buffer_rows = std::max(now.buffer_rows, smallest_window_rows);
    Area& window = next.window;
    window.width = std::max(now.window.width, std::min({smallest_window_columns, largest_columns, next.buffer_columns}));
    window.height = std::max(now.window.height, std::min({smallest_window_rows, largest_rows, next.buffer_rows}));
    // A window near the end of the buffer moves back to stay inside it.
    window.left = std::min(window.left, next.buffer_columns - window.width);
    window.top = std::min(window.top, next.buffer_rows - window.height);
    return next;
}


std::string size_notice(int need_columns, int need_rows, int columns, int rows)
{
    return "窗口太小,画面显示不下。\n本画面需要 " + std::to_string(need_columns) + " 列 " +
           std::to_string(need_rows) + " 行,当前窗口只有 " + std::to_string(columns) + " 列 " +
           std::to_string(rows) + " 行。\n请把窗口调大,画面随即显示。";
}

}  // namespace liguang::platform
