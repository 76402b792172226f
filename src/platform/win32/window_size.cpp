/*
 * Works out how far the console must grow for the game, and asks what it is now. grown only
 * computes a layout and changes no console.
 */
#include "platform/win32/window_size.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <string>

namespace liguang::platform {

ConsoleLayout grown(const ConsoleLayout& now, int largest_columns, int largest_rows)
{
    ConsoleLayout next = now;
    next.buffer_columns = std::max(now.buffer_columns, smallest_window_columns);
    next.buffer_rows = std::max(now.buffer_rows, smallest_window_rows);
    Area& window = next.window;
    // The buffer is grown first because it bounds the window. A window 60 wide on a screen that
    // allows 70 becomes 70, not 80; one already 100 wide stays so.
    window.width = std::max(now.window.width, std::min({smallest_window_columns, largest_columns, next.buffer_columns}));
    window.height = std::max(now.window.height, std::min({smallest_window_rows, largest_rows, next.buffer_rows}));
    // A window near the end of the buffer moves back to stay inside it.
    window.left = std::min(window.left, next.buffer_columns - window.width);
    window.top = std::min(window.top, next.buffer_rows - window.height);
    return next;
}

bool inside_windows_terminal()
{
    wchar_t session[64];
    // A value too long for the array still returns its needed length, so it counts as set.
    return GetEnvironmentVariableW(L"WT_SESSION", session, 64) > 0;
}

bool window_of(void* out, int& columns, int& rows)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return false;
    // Both edges are inside the window: 0 to 79 is 80 columns.
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return true;
}

}  // namespace liguang::platform
