// The small console services every screen is built from: colours, clearing,
// waiting for a key, sleeping, the Ctrl chords, the message box, the cursor.
//
// How the game reaches its console. There is one console, opened by main
// and made current by run_game; on every home the `handle` and `window`
// arguments that the game's functions pass along are this console. Each
// function reaches it in one way:
// - a function given the console as a parameter (the screens and levels,
//   known by `handle`, the console they draw on, and `window`, the owner of
//   the message box; and the services that take one) reaches it only
//   through that parameter, and passes it on to the screens and services it
//   calls;
// - a function given none (the helpers inside a screen or a level, and the
//   forms below without a console) reaches the current console, console().
// A test makes its scripted console current once, and starts a screen with
// it as `handle`.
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

// The same on the current console.
void cls();
void pause();
void wait(double seconds);
bool key(int vk);
bool exit();
bool GUN_W();
bool GUN_A();
bool GUN_S();
bool GUN_D();
void put(std::string_view utf8);
void line(std::string_view utf8 = "");
void line(int attr, std::string_view utf8);

}  // namespace liguang
