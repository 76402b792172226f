/*
 * Runs a game function against a ScriptedConsole wrapped in a recording or a replaying console,
 * turning a play into bytes and bytes back into frames. The game has to do its input and output
 * through the console it is handed, or the wrapper sees nothing of it. The exceptions that end a
 * run are caught here, so callers get a result however the play stopped.
 */
#include "recorded_play.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menus/home.h"
#include "recording/format.h"
#include "recording/recording_console.h"
#include "text/services.h"

namespace liguang::testing {

const std::string program_version = "v" LIGUANG_VERSION;

std::string record_play(ScriptedConsole& con, const Game& game, const std::string& version)
{
    std::string bytes;
    recording::RecordingConsole recorder(
        con,
        [&bytes](std::string_view record) {
            bytes += record;
            return true;
        },
        version);
    // Both exceptions are ordinary ends of a play, so the bytes gathered up to that point are
    // still returned.
    try {
        game(recorder);
    } catch (const ScriptExhausted&) {
    } catch (const ProgramEnded&) {
    }
    return bytes;
}

Replayed replay_play(const std::string& bytes, const Game& game, int speed_quarters, const std::string& version)
{
    Replayed replayed;
    recording::Recording recording;
    try {
        recording = recording::read_recording(bytes);
    } catch (const recording::RecordingError& error) {
        ADD_FAILURE() << "not a sound recording: " << error.what();
        return replayed;
    }
    // A reference into the result, so the caller finds the sleeps, fetches and boxes of the replay
    // in replayed.display.
    ScriptedConsole& display = replayed.display;
    recording::ReplayOptions options;
    options.speed_quarters = speed_quarters;
    options.on_frame = [&](int) { replayed.frames.push_back(display.screen); };
    try {
        recording::ReplayConsole replay(recording, version, display, options);
        game(replay);
        // A game that returns too early throws nothing, so the mismatch is filled in by hand here.
        if (!replay.played_out())
            replayed.stopped = recording::ReplayStopped{recording::ReplayStopped::mismatch, replay.frame(),
                                                        "the game returned before the recording's end"};
    } catch (const recording::ReplayStopped& stopped) {
        replayed.stopped = stopped;
    }
    return replayed;
}

void whole_game(platform::Console& console) { run_game(console); }

bool same_screen(const Screen& one, const Screen& other)
{
    const int rows = std::max(one.height(), other.height());
    for (int r = 0; r < rows; ++r) {
        const std::vector<platform::TextCell> none;
        const auto& a = r < one.height() ? one.rows[static_cast<size_t>(r)] : none;
        const auto& b = r < other.height() ? other.rows[static_cast<size_t>(r)] : none;
        const size_t cells = std::max(a.size(), b.size());
        for (size_t c = 0; c < cells; ++c) {
            // With rows of 3 and 5 cells, columns 3 and 4 of the shorter one are compared as
            // default cells.
            const platform::TextCell blank;
            const platform::TextCell& x = c < a.size() ? a[c] : blank;
            const platform::TextCell& y = c < b.size() ? b[c] : blank;
            if (x != y) return false;
        }
    }
    return true;
}

}  // namespace liguang::testing
