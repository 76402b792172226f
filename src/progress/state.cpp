/*
 * Holds the game's shared state as plain globals, with functions to reset, copy out and put back
 * all of it. A variable added here must go into all three functions, or it would survive a reset
 * or be lost in a restore.
 */
#include "progress/state.h"

#include <algorithm>
#include <iterator>

namespace liguang {
namespace {

// Used for both the first start and reset_state, so the two cannot drift apart.
constexpr int fresh_difficulty = 2;

}  // namespace

// All but the difficulty start at zero, as static storage does.
int coin;
int ac[3];
int cs[3];
int shop[2];
int ly;
int news;
int difficulty = fresh_difficulty;
int hide_story;
int show_all_levels;

void reset_state()
{
    coin = 0;
    ac[0] = ac[1] = ac[2] = 0;
    cs[0] = cs[1] = cs[2] = 0;
    shop[0] = shop[1] = 0;
    ly = 0;
    news = 0;
    difficulty = fresh_difficulty;
    hide_story = 0;
    show_all_levels = 0;
}

SavedState save_state()
{
    // Values go in by position; the arrays start empty and are copied below, since built-in arrays
    // cannot be assigned.
    SavedState saved{coin, {}, {}, {}, ly, news, difficulty, hide_story, show_all_levels};
    std::copy(std::begin(ac), std::end(ac), saved.ac);
    std::copy(std::begin(cs), std::end(cs), saved.cs);
    std::copy(std::begin(shop), std::end(shop), saved.shop);
    return saved;
}

void restore_state(const SavedState& saved)
{
    coin = saved.coin;
    std::copy(std::begin(saved.ac), std::end(saved.ac), ac);
    std::copy(std::begin(saved.cs), std::end(saved.cs), cs);
    std::copy(std::begin(saved.shop), std::end(saved.shop), shop);
    ly = saved.ly;
    news = saved.news;
    difficulty = saved.difficulty;
    hide_story = saved.hide_story;
    show_all_levels = saved.show_all_levels;
}

}  // namespace liguang
