// The console input modes of the game's two ways of reading the keyboard.
//
// While the game waits for keys or samples them, the console must not act
// on any of them: with line input on, the console host takes Ctrl+S as
// "pause output" and Ctrl+A as "select all"; with processed input on it
// takes Ctrl+C; with QuickEdit on, a click starts a selection that freezes
// the output. A typed answer gets line input, echo and the console's own
// editing for the time it is typed.
#pragma once

namespace liguang::platform {

// The console's input mode bits (as wincon.h names them).
namespace input_bits {
constexpr unsigned long processed = 0x0001;
constexpr unsigned long line = 0x0002;
constexpr unsigned long echo = 0x0004;
constexpr unsigned long insert = 0x0020;
constexpr unsigned long extended_flags = 0x0080;
}  // namespace input_bits

// The mode for key waits and key sampling, from the player's own: only the
// player's insert mode is kept. The extended-flags bit makes the console
// take the QuickEdit bit (off) at all.
unsigned long key_mode(unsigned long player_mode);
// The mode while an answer is typed: the key mode with line input, echo
// and processed input (Backspace edits, Enter ends the line, Ctrl+C ends
// the game through the console's handler).
unsigned long typed_mode(unsigned long player_mode);

}  // namespace liguang::platform
