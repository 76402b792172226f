#include "progress/state.h"

namespace liguang {
namespace {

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

}  // namespace liguang
