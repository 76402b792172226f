// The small console services every screen is built from: colours, clearing,
// waiting for a key, sleeping, the Ctrl chords, the message box, the cursor.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace liguang {

using platform::Console;

// The console every screen draws on; chosen once at start-up.
void use_console(Console& console);
Console& console();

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
void cls();
void pause();
void wait(double seconds);
void qd(Console& window);
void show_cursor(Console& handle, bool visible);

bool key(int vk);
bool Ctrl_E();
bool exit();
bool GUN_W();
bool GUN_A();
bool GUN_S();
bool GUN_D();

// Writes a UTF-8 game text as GBK; `line` ends it with a line end.
void put(std::string_view utf8);
void line(std::string_view utf8 = "");
// Sets the colour, then writes the text and a line end.
void line(int attr, std::string_view utf8);

}  // namespace liguang
