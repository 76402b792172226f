#include "platform/win32/window_size.h"

#include <algorithm>
#include <string>

namespace liguang::platform {

ConsoleLayout grown(const ConsoleLayout& now, int largest_columns, int largest_rows)
{
    ConsoleLayout next = now;
    next.buffer_columns = std::max(now.buffer_columns, wanted_columns);
    next.buffer_rows = std::max(now.buffer_rows, wanted_rows);
    Area& window = next.window;
    window.width = std::max(now.window.width, std::min({wanted_columns, largest_columns, next.buffer_columns}));
    window.height = std::max(now.window.height, std::min({wanted_rows, largest_rows, next.buffer_rows}));
    // A window near the end of the buffer moves back to stay inside it.
    window.left = std::min(window.left, next.buffer_columns - window.width);
    window.top = std::min(window.top, next.buffer_rows - window.height);
    return next;
}


}  // namespace liguang::platform
