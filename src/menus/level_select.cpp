// The chapter-1 level select: the seven levels by how far the player has
// come, and the difficulty banner shown for 3 s before a level starts.
#include <string>

#include "levels/levels.h"
#include "menus/screens.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"

namespace liguang {
namespace {

struct Mode {
    const char* name;
    int attr;
};
const Mode modes[3] = {
    {"简单模式", bright_green},
    {"普通模式", yellow},
    {"困难模式", bright_red},
};

// Level n is cleared once the progress reaches it, and can be
// played from the moment the level before it is cleared.
bool cleared(int n) { return cs[1] >= n; }
bool reached(int n) { return cs[1] >= n - 1; }

void draw_level_line(Console& handle, int n)
{
    const Level& level = levels[n - 1];
    if (cleared(n))
        line(handle, bright_green, level.name);
    else if (reached(n))
        line(handle, bright_red, level.in_progress);
    else
        line(handle, grey, show_all_levels == 1 ? level.name : level.locked);
}

void draw_list(Console& handle)
{
    cls(handle);
    line(handle, grey, "开始冒险吧!");
    colorclear(handle);
    for (int n = 1; n <= level_count; ++n) draw_level_line(handle, n);
    line(handle, grey, show_all_levels == 1 ? "挑战关卡I:拼手速大战!(敬请期待)" : "挑战关卡I:暂未制作,敬请期待!");
    line(handle);
    line(handle, bright_magenta, "温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!");
    line(handle, bright_blue, "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!");
    line(handle);
    colorclear(handle);
}

// The banner stays on screen for 3 s; its cyan is still in force when the
// level starts.
void banner(Console& handle, int n)
{
    const Level& level = levels[n - 1];
    const Mode& mode = modes[difficulty - 1];
    cls(handle);
    logo(handle);
    line(handle, white, level.name);
    color(handle, grey);
    put(handle, "当前难度:");
    line(handle, mode.attr, mode.name);
    line(handle, bright_magenta, level.rating[difficulty - 1]);
    line(handle, cyan, "游戏将在3秒后开始");
    if (*level.hint) line(handle, level.hint);
    wait(handle, 3);
    level.play(handle);
}

// The level whose key is down and which can be played, first in the list,
// or 0.
int chosen_level(Console& handle)
{
    for (int n = 1; n <= level_count; ++n)
        if (key(handle, levels[n - 1].key) && reached(n)) return n;
    return 0;
}

}  // namespace

void ch_case1(Console& handle)
{
    for (;;) {
        draw_list(handle);
        pause(handle);
        if (int n = chosen_level(handle)) {
            banner(handle, n);
            return;
        }
        if (key(handle, 'B')) return;
    }
}

}  // namespace liguang
