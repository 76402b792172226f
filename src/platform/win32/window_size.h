// How large the console must be for the game: the smallest window it plays
// in (platform/console.h).
#pragma once

#include "platform/console.h"

namespace liguang::platform {

struct Area {
    int left = 0, top = 0, width = 0, height = 0;

    bool operator==(const Area&) const = default;
};

struct ConsoleLayout {
    int buffer_columns = 0, buffer_rows = 0;
    Area window;  // the visible part of the buffer

    bool operator==(const ConsoleLayout&) const = default;
};

// The layout grown to at least 80 x 32, the window no larger than the
// screen allows (`largest`) nor than the buffer; nothing shrinks.
ConsoleLayout grown(const ConsoleLayout& now, int largest_columns, int largest_rows);

// Is the game inside Windows Terminal, whose window no program can resize?
bool inside_windows_terminal();
// The visible part of the console's screen buffer (a HANDLE), in columns
// and rows; false when `out` is no console.
bool window_of(void* out, int& columns, int& rows);

}  // namespace liguang::platform
