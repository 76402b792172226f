/*
 * Runs the game on a fresh replay console, again for each seek back, until it stops or returns.
 * The state saved before the first run is restored before each one, so no run starts with what an
 * earlier one changed.
 */
#include "recording/watching.h"

#include "progress/state.h"

namespace liguang::recording {

std::optional<ReplayStopped> watch_recording(const Recording& recording, const std::string& game_version,
                                             platform::Console& display, ReplayOptions options, const Game& game)
{
    const SavedState start = save_state();
    for (;;) {
        restore_state(start);
        try {
            ReplayConsole replay(recording, game_version, display, options);
            game(replay);
            return std::nullopt;
        } catch (const ReplaySeek& seek) {
            // Only these three change between runs.
            options.start_frame = seek.frame;
            options.paused = seek.paused;
            options.speed_quarters = seek.speed_quarters;
        } catch (const ReplayStopped& stopped) {
            return stopped;
        }
    }
}

}  // namespace liguang::recording
