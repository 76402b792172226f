#include "platform/win32/palette.h"

#include <algorithm>

namespace liguang::platform {

// clang-format off
const ColourTable standard_colours = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
};
// clang-format on

bool read_colours(HANDLE out, ColourTable& table)
{
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof(info);
    if (!GetConsoleScreenBufferInfoEx(out, &info)) return false;
    std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), table.begin());
    return true;
}

bool write_colours(HANDLE out, const ColourTable& table)
{
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof(info);
    if (!GetConsoleScreenBufferInfoEx(out, &info)) return false;
    std::copy(table.begin(), table.end(), std::begin(info.ColorTable));
    const SMALL_RECT window = info.srWindow;
    if (!SetConsoleScreenBufferInfoEx(out, &info)) return false;
    // The Windows console reads the window's right and bottom edges as one
    // past the last cell, though the query gave the last cell, and shrinks
    // the window by a row and a column: it is put back as it was.
    SetConsoleWindowInfo(out, TRUE, &window);
    return true;
}

}  // namespace liguang::platform
