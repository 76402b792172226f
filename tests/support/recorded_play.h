// Recordings on the scripted console: a play recorded as the program
// records it, and a recording played back, so that any recording (one a
// player attached to a bug report, say) becomes a test with no key script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "recording/replay_console.h"
#include "scripted_console.h"

namespace liguang::testing {

// The version the program built from these sources writes in its recordings.
extern const std::string program_version;

using Game = std::function<void(platform::Console&)>;

// Plays the game on con through a recording console and returns the
// recording's bytes. The game may end any way: by returning, by the program's
// end, or by running out of keys (then the recording stops at the frame the
// keys ran out, as when a player presses Ctrl+C).
std::string record_play(ScriptedConsole& con, const Game& game, const std::string& version = program_version);

struct Replayed {
    // The screen at every frame of the replay, as the display showed it.
    std::vector<Screen> frames;
    // How it stopped; none when the game returned where the recording ends.
    std::optional<recording::ReplayStopped> stopped;
    // The console the replay was shown on: its sleeps, fetches, boxes.
    ScriptedConsole display;
};

// Plays the recording back on a fresh scripted console. A recording that is
// not sound fails the test that called it with the reader's reason.
Replayed replay_play(const std::string& bytes, const Game& game, int speed_quarters = recording::normal_quarters,
                     const std::string& version = program_version);

// The game as the program runs it: sign-in, then the home screen.
void whole_game(platform::Console& console);

// Cell by cell, glyphs and attributes; the rows past the end of either
// screen count as empty.
bool same_screen(const Screen& one, const Screen& other);

}  // namespace liguang::testing
