// The console's 16-colour table. The game's colours are the console's
// standard ones: a shell that changed the table (PowerShell 5.1 makes dark
// yellow near-white) would take the yellow out of the title banner.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <array>
#include <functional>

namespace liguang::platform {

using ColourTable = std::array<COLORREF, 16>;

// The standard console palette, by attribute 0..15.
extern const ColourTable standard_colours;

// The colour table of the screen buffer; false when it cannot be read.
bool read_colours(HANDLE out, ColourTable& table);
// Sets the screen buffer's colour table and leaves its size, window and
// attribute as they are.
bool write_colours(HANDLE out, const ColourTable& table);

// How the game reads and sets the colour table: through the console, or
// through a stand-in where the console keeps no table the test could see.
struct ColourTables {
    std::function<bool(HANDLE, ColourTable&)> read = read_colours;
    std::function<bool(HANDLE, const ColourTable&)> write = write_colours;
};

}  // namespace liguang::platform
