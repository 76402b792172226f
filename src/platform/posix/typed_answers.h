// The player's typed answers on a terminal: lines read in cooked mode, which
// the terminal edits and echoes, and the bytes typed ahead in raw mode,
// edited here as the terminal would have.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ansi/keys.h"

namespace liguang::platform {

// Bytes typed in raw mode, edited as a cooked terminal would: Backspace
// takes back a character, Enter ends a line, other control bytes and escape
// sequences are dropped.
std::string edited(std::string_view raw);

// What a key press types into an answer, from the bytes that made it: the
// bytes themselves, or for a key the terminal sent as an escape sequence
// (the kitty keyboard protocol) the character of its key, a letter as if
// typed without Shift, since the game's key decoder keeps no case.
std::string typed_by(const std::string& bytes, const KeyEvent& press);

// Takes from `typed` what answers a read of at most `size` bytes: up to and
// with its first line end.
std::string first_answer(std::string& typed, std::size_t size);

// Reads one line typed in cooked mode from fd, and shows each piece read to
// `echoed` as the terminal echoed it. Escape sequences are no part of the
// answer, and a read that held nothing else is read on; `interrupted` runs
// when a signal broke off the read. Empty at the end of input.
// The keys a cooked terminal acts on itself that an answer turns off, where
// the system has them: Ctrl+Z and Ctrl+Y (suspend, at once and delayed),
// Ctrl+T (the BSDs' status line) and Ctrl+O (throw away output). Ctrl+C
// still ends the game.
void turn_off_terminal_keys(termios& mode);

std::string read_cooked_line(int fd, const std::function<void()>& interrupted,
                             const std::function<void(std::string_view)>& echoed);

}  // namespace liguang::platform
