// Giving the terminal back as it was found: the restore that every way out of
// the game runs, from normal code and from the signal handlers alike.
#pragma once

#include <termios.h>

#include <cstddef>

namespace liguang::platform {

// Writes every byte unless the descriptor fails.
void write_all(int fd, const char* bytes, std::size_t length);

// Keeps the terminal's own mode, to be put back on the way out; false when
// standard input is no terminal.
bool keep_original_mode();
// The mode kept by keep_original_mode.
const termios& original_mode();

// Sets what the restore writes: leaving the alternate screen with the cursor
// shown and the colours reset when the screen was entered, and the pop of
// the kitty keyboard flags when they were pushed. From here on the terminal
// counts as changed until restore_terminal runs.
void arm_restore(bool screen, bool keyboard_flags_pushed);
// Puts the terminal back; runs once, whichever way out comes first.
void restore_terminal();

// The fatal signals restore the terminal and then end the game as they
// would have; a window change wakes the game through window_change_fd.
void install_signal_handlers();
// Readable after each change of the window's size (non-blocking).
int window_change_fd();

}  // namespace liguang::platform
