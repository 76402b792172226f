// The small console services every screen is built from: colours, clearing,
// waiting for a key, sleeping, the Ctrl chords, the message box, the cursor.
//
// One route to the console: every function that draws, waits or reads keys
// is given the console it uses, `handle` (or `window`, the owner of the
// message box), and passes it on to what it calls; a level keeps it in its
// play state, where its small helpers find it. There is no current console
// to fall back on, so nothing can draw on another console than the one its
// caller chose: a test's scripted console, a recording wrapped around the
// real one, or a second console side by side all see every call.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace liguang {

using platform::Console;

// The colours of the game, by their console attribute.
enum Colour : int {
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    dark_yellow = 6,
    white = 7,
    grey = 8,
    bright_blue = 9,
    bright_green = 10,
    bright_cyan = 11,
    bright_red = 12,
    bright_magenta = 13,
    yellow = 14,
};

void color(Console& handle, int attr);
void colorclear(Console& handle);
void qd(Console& window);
void show_cursor(Console& handle, bool visible);

void cls(Console& handle);
void pause(Console& handle);
void wait(Console& handle, double seconds);
bool key(Console& handle, int vk);
bool Ctrl_E(Console& handle);
bool exit(Console& handle);
bool GUN_W(Console& handle);
bool GUN_A(Console& handle);
bool GUN_S(Console& handle);
bool GUN_D(Console& handle);

// Writes a UTF-8 game text as GBK; `line` ends it with a line end.
void put(Console& handle, std::string_view utf8);
void line(Console& handle, std::string_view utf8 = "");
// Sets the colour, then writes the text and a line end.
void line(Console& handle, int attr, std::string_view utf8);

}  // namespace liguang
