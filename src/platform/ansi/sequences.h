// Every control sequence the game sends a terminal, named once. All of them
// are ECMA-48 and DEC sequences that every terminal the game runs in knows,
// with xterm's, the synchronized update's and the kitty keyboard protocol's
// where a terminal that does not know them ignores them: no terminfo is read.
#pragma once

#include <string_view>

namespace liguang::platform::sequences {

// The start of every Control Sequence; a number and a letter follow.
constexpr std::string_view csi = "\x1b[";

// The cursor.
constexpr std::string_view cursor_home = "\x1b[H";
// clang-format off
constexpr std::string_view cursor_down_line = "\x1b" "D";  // IND: scrolls on the bottom line
constexpr std::string_view cursor_up_line = "\x1b" "M";    // RI
// clang-format on
constexpr std::string_view show_cursor = "\x1b[?25h";
constexpr std::string_view hide_cursor = "\x1b[?25l";

// Erasing, from the cursor on.
constexpr std::string_view erase_screen = "\x1b[2J";
constexpr std::string_view erase_to_line_end = "\x1b[K";
constexpr std::string_view erase_below = "\x1b[J";
constexpr std::string_view erase_whole_line = "\x1b[2K";

// The colours back to the terminal's own: SGR 0, and the same a byte
// shorter, which the writer sends in its frames.
constexpr std::string_view reset_colours = "\x1b[0m";
constexpr std::string_view reset_colours_short = "\x1b[m";

// The screen of its own that the game draws on, and the terminal's back.
constexpr std::string_view enter_own_screen = "\x1b[?1049h";
constexpr std::string_view leave_own_screen = "\x1b[?1049l";

// A frame shown at once when the terminal draws it whole.
constexpr std::string_view begin_update = "\x1b[?2026h";
constexpr std::string_view end_update = "\x1b[?2026l";

// The kitty keyboard protocol: disambiguated keys, event types (press,
// repeat, release) and every key as an escape code, pushed for the game and
// popped after it; asked which flags are on.
constexpr std::string_view push_keyboard_flags = "\x1b[>11u";
constexpr std::string_view pop_keyboard_flags = "\x1b[<u";
constexpr std::string_view ask_keyboard_flags = "\x1b[?u";

// Questions every terminal answers: its primary device attributes, and
// where the cursor is.
constexpr std::string_view ask_device_attributes = "\x1b[c";
constexpr std::string_view ask_cursor_position = "\x1b[6n";

}  // namespace liguang::platform::sequences
