// Giving the terminal back as it was found: the restore that every way out of
// the game runs, from normal code and from the signal handlers alike, and the
// signals of job control that give it back for a while.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace liguang::platform {

// Writes every byte unless the descriptor fails; false when it did. A full
// terminal is waited for, so this may block for as long as it does not read.
bool write_all(int fd, const char* bytes, std::size_t length);

// Keeps the terminal's own mode, to be put back on the way out; false when
// standard input is no terminal.
bool keep_original_mode();
// The mode kept by keep_original_mode.
const termios& original_mode();

// Sets what the restore writes: leaving the alternate screen with the cursor
// shown and the colours reset when the screen was entered, and the pop of
// the kitty keyboard flags when they were pushed. From here on the terminal
// counts as changed until restore_terminal runs. No signal handler sees the
// restore half set.
void arm_restore(bool screen, bool keyboard_flags_pushed);
// Writes bytes that push or pop the keyboard flags and arms the restore for
// the flags now in force, with no signal in between: the restore pops
// exactly what is pushed.
void write_and_arm(std::string_view bytes, bool screen, bool keyboard_flags_pushed);
// Puts the terminal back; runs once, whichever way out comes first. Its
// writes never block for long: from a terminal that does not read, the
// output still waiting is thrown away to make room for the restore.
void restore_terminal();
// Has the terminal been given back (and not taken again since)?
bool terminal_given_back();
// Ctrl+C read as a key: the terminal given back, then the end a SIGINT
// brings, so the shell sees the program interrupted.
[[noreturn]] void end_as_interrupted();

// The fatal signals restore the terminal and then end the game as they
// would have; SIGPIPE is ignored (a failed write tells it); SIGTSTP gives the
// terminal back and stops, and the game goes on as continued whether it
// stopped or not. A window change, a continue after a stop and a child's end
// wake the game through wake_fd.
void install_signal_handlers();
// Readable after each change of the window's size, each continue and each
// child's end (non-blocking).
int wake_fd();

// What woke the game since the last look.
struct Wakes {
    bool window = false;     // the window changed size (perhaps back again)
    bool child = false;      // a child ended
    bool continued = false;  // the game went on after a stop
};
// Empties wake_fd and tells what the wake-ups were.
Wakes take_wakes();

}  // namespace liguang::platform
