// Watching a recording from its start until it stops, going back included:
// a step back starts the game again and runs it unseen, without waiting, up
// to the frame sought. The game keeps no state a replay could take back to,
// and running unseen costs only the game's own work (the benchmarks measure
// a step back on a recording of 1,000 frames).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"
#include "recording/format.h"
#include "recording/replay_console.h"

namespace liguang::recording {

using Game = std::function<void(platform::Console&)>;

// How the replay stopped; none when the game returned where the recording
// ends (a part of the game played alone, as in the tests).
std::optional<ReplayStopped> watch_recording(const Recording& recording, const std::string& game_version,
                                             platform::Console& display, ReplayOptions options, const Game& game);

}  // namespace liguang::recording
