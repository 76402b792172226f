#include "recording/watching.h"

#include <algorithm>
#include <iterator>

#include "progress/state.h"

namespace liguang::recording {
namespace {

// The game's whole state (progress/state.h) as the replay began, which a
// step back starts from again.
struct GameState {
    int coin, ac[3], cs[3], shop[2], ly, news, difficulty, hide_story, show_all_levels;
};

GameState current_state()
{
    GameState state{coin, {}, {}, {}, ly, news, difficulty, hide_story, show_all_levels};
    std::copy(std::begin(ac), std::end(ac), state.ac);
    std::copy(std::begin(cs), std::end(cs), state.cs);
    std::copy(std::begin(shop), std::end(shop), state.shop);
    return state;
}

void restore(const GameState& state)
{
    coin = state.coin;
    std::copy(std::begin(state.ac), std::end(state.ac), ac);
    std::copy(std::begin(state.cs), std::end(state.cs), cs);
    std::copy(std::begin(state.shop), std::end(state.shop), shop);
    ly = state.ly;
    news = state.news;
    difficulty = state.difficulty;
    hide_story = state.hide_story;
    show_all_levels = state.show_all_levels;
}

}  // namespace

std::optional<ReplayStopped> watch_recording(const Recording& recording, const std::string& game_version,
                                             platform::Console& display, ReplayOptions options, const Game& game)
{
    const GameState start = current_state();
    for (;;) {
        restore(start);
        try {
            ReplayConsole replay(recording, game_version, display, options);
            game(replay);
            return std::nullopt;
        } catch (const ReplaySeek& seek) {
            options.start_frame = seek.frame;
            options.paused = seek.paused;
            options.speed_quarters = seek.speed_quarters;
        } catch (const ReplayStopped& stopped) {
            return stopped;
        }
    }
}

}  // namespace liguang::recording
