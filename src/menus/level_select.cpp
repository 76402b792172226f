// The chapter-1 level select: the seven levels by how far the player has
// come, and the difficulty banner shown for 3 s before a level starts.
#include <string>

#include "console/narration.h"
#include "console/services.h"
#include "levels/levels.h"
#include "menus/screens.h"
#include "progress/state.h"

namespace liguang {
namespace {

struct Level {
    const char* name;         // when cleared, and when locked but shown
    const char* in_progress;  // the next level to clear
    const char* locked;
    const char* rating[3];    // easy, normal, hard
    int key;
    void (*play)(Console&);
};

const Level levels[7] = {
    {"第一关:初探矩阵", "第一关:初探矩阵(冒险中)", "",
     {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"}, '4', case1},
    {"第二关:千万别手欠!", "第二关:千万别手欠!(冒险中)", "第二关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"}, '5', case2},
    {"第三关:我的密码!", "第三关:我的密码!(冒险中)", "第三关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"}, '6', case3},
    {"第四关:两面夹击", "第四关:两面夹击(冒险中)", "第四关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"}, '7', case4},
    {"第五关:天黑请闭眼", "第五关:天黑请闭眼(冒险中)", "第五关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"}, '8', case5},
    {"第六关:防不胜防!", "第六关:防不胜防!(冒险中)", "第六关:暂未解锁",
     {"综合难度:1.1 坑人指数:1.1", "综合难度:1.2 坑人指数:1.2", "综合难度:1.2 坑人指数:1.2"}, '9', case6},
    {"第七关:千万别手欠2(boss!)", "第七关:千万别手欠2(boss挑战中!)", "第七关:暂未解锁",
     {"综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????"}, '0',
     case7},
};

struct Mode {
    const char* name;
    int attr;
};
const Mode modes[3] = {
    {"简单模式", bright_green},
    {"普通模式", yellow},
    {"困难模式", bright_red},
};

// Level n (1 to 7) is cleared once the progress reaches it, and can be
// played from the moment the level before it is cleared.
bool cleared(int n) { return cs[1] >= n; }
bool reached(int n) { return cs[1] >= n - 1; }

void draw_level_line(int n)
{
    const Level& level = levels[n - 1];
    if (cleared(n))
        line(bright_green, level.name);
    else if (reached(n))
        line(bright_red, level.in_progress);
    else
        line(grey, show_all_levels == 1 ? level.name : level.locked);
}

void draw_list()
{
    cls();
    line(grey, "开始冒险吧!");
    colorclear(console());
    for (int n = 1; n <= 7; ++n) draw_level_line(n);
    line(grey, show_all_levels == 1 ? "挑战关卡I:拼手速大战!(敬请期待)" : "挑战关卡I:暂未制作,敬请期待!");
    line();
    line(bright_magenta, "温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!");
    line(bright_blue, "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!");
    line();
    colorclear(console());
}

// The banner stays on screen for 3 s; its cyan is still in force when the
// level starts.
void banner(Console& handle, int n)
{
    const Level& level = levels[n - 1];
    const Mode& mode = modes[difficulty - 1];
    cls();
    logo(handle);
    line(white, level.name);
    color(handle, grey);
    put("当前难度:");
    line(mode.attr, mode.name);
    line(bright_magenta, level.rating[difficulty - 1]);
    if (n == 7)
        line(cyan, "游戏将在3秒后开始\n提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!");
    else
        line(cyan, "游戏将在3秒后开始");
    wait(3);
    level.play(handle);
}

// The level whose key is down and which can be played, first in the list,
// or 0.
int chosen_level()
{
    for (int n = 1; n <= 7; ++n)
        if (key(levels[n - 1].key) && reached(n)) return n;
    return 0;
}

}  // namespace

void ch_case1(Console& handle)
{
    for (;;) {
        draw_list();
        pause();
        if (int n = chosen_level()) {
            banner(handle, n);
            return;
        }
        if (key('B')) return;
    }
}

}  // namespace liguang
