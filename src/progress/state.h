// The whole mutable state of the game: the progress record that the save
// code carries, the network flags of the sign-in, and the settings.
#pragma once

namespace liguang {

extern int coin;        // coins owned
extern int ac[3];       // achievements: 数学天才!, 极限拉扯I, '钞'能力的力量!
extern int cs[3];       // cs[1]: chapter-1 levels cleared, 0..7
extern int shop[2];     // purchases: 能量弹枪, 能量护盾
extern int ly;          // the player allowed the network
extern int news;        // a newer version was announced
extern int difficulty;  // 1 easy, 2 normal, 3 hard
extern int hide_story;
extern int show_all_levels;

// Back to the values of a fresh start.
void reset_state();

// All of the state above at one moment, to go back to (a replay's step back
// starts again from the state it began with).
struct SavedState {
    int coin, ac[3], cs[3], shop[2], ly, news, difficulty, hide_story, show_all_levels;
};
SavedState save_state();
void restore_state(const SavedState& saved);

}  // namespace liguang
