// The achievements list: the three achievements, unlocked or not.
#include "menus/screens.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang {
namespace {

// Both texts carry their own line breaks, so one entry fills several rows of the list.
struct Achievement {
    const char* title;
    const char* unlocked;
    const char* locked;
};

// clang-format off
const Achievement achievements[3] = {
    {"成就1:[数学天才!]",
     "获得难度:简单\n获得条件:在第四关内使用电视收听铎叔的发言\n描述:谁教你这么计算的???",
     "获得难度:简单\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就2:[极限拉扯I]",
     "获得难度:中等\n获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n描述:都说怪物很厉害,原来不过如此!",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {"成就3:['钞'能力的力量!]",
     "获得难度:中等\n获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物\n描述:怪物:难道这就是钞能力的火力吗...",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去自行探索吧!"},
};
// clang-format on

}  // namespace

// Entry i of the table belongs to ac[i], so the two must keep the same order. Just the value 1
// counts as unlocked; 0 or another number shows the grey title and the text that hides the
// condition. The list is drawn once, and whichever key ends the pause leads back to the caller.
void atimet(Console& handle)
{
    line(handle, bright_blue, "成就列表(3)");
    for (int i = 0; i < 3; ++i) {
        const bool unlocked = ac[i] == 1;
        line(handle, unlocked ? bright_green : grey, achievements[i].title);
        line(handle, white, unlocked ? achievements[i].unlocked : achievements[i].locked);
    }
    colorclear(handle);
    line(handle);
    line(handle, "按任意键返回首页");
    pause(handle);
}

}  // namespace liguang
