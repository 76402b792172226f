// The control console: difficulty and a new sign-in on page 1, the opening
// stories and the level names on page 2.
#include <string>

#include "console/services.h"
#include "menus/screens.h"
#include "progress/signin.h"
#include "progress/state.h"

namespace liguang {
namespace {

enum class Next { stay, other_page, leave };

const char* chosen(int mode) { return difficulty == mode ? "(已选择)" : ""; }

void draw_page1()
{
    line(grey, "控制台(第1页)");
    line(bright_green, std::string("1.简单模式") + chosen(1));
    line(yellow, std::string("2.普通模式") + chosen(2));
    line(bright_red, std::string("3.困难模式") + chosen(3));
    line(magenta, "4.噩梦模式(未开发)");
    line(grey, "按下对应数字调整难度\n");
    line(bright_magenta, "温馨提示:如果想重新输入存档码,请按下字符T\n");
    line(bright_blue, "D->下一页\n单击B返回首页");
}

void draw_page2()
{
    line(grey, "控制台(第2页)");
    line(bright_green, "游戏剧情设置:剧情显示调节(0/1)");
    line(bright_red, hide_story == 0 ? "目前状态:显示剧情" : "目前状态:不显示剧情");
    line(bright_green, "游戏设置:关卡名显示调节(y/n)");
    line(bright_red, show_all_levels == 0 ? "目前状态:只显示已通过的关卡" : "目前状态:显示所有关卡");
    line();
    line(bright_blue, "A<-上一页\n单击B返回首页");
}

Next page1_keys(Console& handle, Console& window)
{
    if (key(handle, '1')) {
        difficulty = 1;
    } else if (key(handle, '2')) {
        difficulty = 2;
    } else if (key(handle, '3')) {
        difficulty = 3;
    } else if (key(handle, 'D')) {
        return Next::other_page;
    } else if (key(handle, 'B')) {
        return Next::leave;
    } else if (key(handle, 'T')) {
        read(handle);
        return Next::leave;
    } else {
        qd(window);
    }
    return Next::stay;
}

Next page2_keys()
{
    if (key('0')) {
        hide_story = 0;
    } else if (key('1')) {
        hide_story = 1;
    } else if (key('Y')) {
        show_all_levels = 1;
    } else if (key('N')) {
        show_all_levels = 0;
    } else if (key('A')) {
        return Next::other_page;
    } else if (key('B')) {
        return Next::leave;
    }
    return Next::stay;
}

}  // namespace

void ctrl(Console& handle, Console& window)
{
    int page = 1;
    for (;;) {
        cls(handle);
        if (page == 1)
            draw_page1();
        else
            draw_page2();
        colorclear(handle);
        pause(handle);
        Next next = page == 1 ? page1_keys(handle, window) : page2_keys();
        if (next == Next::leave) return;
        if (next == Next::other_page) page = 3 - page;
    }
}

}  // namespace liguang
