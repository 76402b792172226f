/*
 * Defines the game's globals; each starting value stands both here and in reset_state, so a change
 * must be made in both places.
 */
#include "progress/state.h"

namespace liguang {

int coin = 0;
int ac[3] = {0, 0, 0};
int cs[3] = {0, 0, 0};
int shop[2] = {0, 0};
int ly = 0;
int news = 0;
int difficulty = 2;
int hide_story = 0;
int show_all_levels = 0;

void reset_state()
{
    coin = 0;
    ac[0] = ac[1] = ac[2] = 0;
    cs[0] = cs[1] = cs[2] = 0;
    shop[0] = shop[1] = 0;
    ly = 0;
    news = 0;
    difficulty = 2;
    hide_story = 0;
    show_all_levels = 0;
}

}  // namespace liguang
