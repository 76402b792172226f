// The control console: difficulty and a new sign-in on page 1, the opening
// stories and the level names on page 2.
#include <string>

#include "menus/screens.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang {
namespace {

// What a page's key handler tells the loop in ctrl: draw the same page again, turn to the other
// one, or return to the caller.
enum class Next { stay, other_page, leave };

const char* chosen(int mode) { return difficulty == mode ? "(已选择)" : ""; }

void draw_page1(Console& handle)
{
    line(handle, grey, "控制台(第1页)");
    // The std::string on the left is needed, since two plain char pointers cannot be joined with
    // +.
    line(handle, bright_green, std::string("1.简单模式") + chosen(1));
    line(handle, yellow, std::string("2.普通模式") + chosen(2));
    line(handle, bright_red, std::string("3.困难模式") + chosen(3));
    line(handle, magenta, "4.噩梦模式(未开发)");
    line(handle, grey, "按下对应数字调整难度\n");
    line(handle, bright_magenta, "温馨提示:如果想重新输入存档码,请按下字符T\n");
    line(handle, bright_blue, "D->下一页\n单击B返回首页");
}

void draw_page2(Console& handle)
{
    line(handle, grey, "控制台(第2页)");
    line(handle, bright_green, "游戏剧情设置:剧情显示调节(0/1)");
    line(handle, bright_red, hide_story == 0 ? "目前状态:显示剧情" : "目前状态:不显示剧情");
    line(handle, bright_green, "游戏设置:关卡名显示调节(y/n)");
    line(handle, bright_red, show_all_levels == 0 ? "目前状态:只显示已通过的关卡" : "目前状态:显示所有关卡");
    line(handle);
    line(handle, bright_blue, "A<-上一页\n单击B返回首页");
}

// The tests form one chain, so a pause leads to one action at most, and the earlier test wins when
// several keys are down. A key without a branch goes to qd, the sole use of window.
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
        // Signing in again ends the control console, so the caller can draw its screen from the
        // new state.
        read(handle);
        return Next::leave;
    } else {
        qd(window);
    }
    return Next::stay;
}

// Unlike on page 1, a key without a branch has no effect here: the page is just drawn again.
Next page2_keys(Console& handle)
{
    if (key(handle, '0')) {
        hide_story = 0;
    } else if (key(handle, '1')) {
        hide_story = 1;
    } else if (key(handle, 'Y')) {
        show_all_levels = 1;
    } else if (key(handle, 'N')) {
        show_all_levels = 0;
    } else if (key(handle, 'A')) {
        return Next::other_page;
    } else if (key(handle, 'B')) {
        return Next::leave;
    }
    return Next::stay;
}

}  // namespace

// The handlers write the shared settings at once, and the redraw at the top of the loop shows the
// new values. There is nothing to confirm, and leaving undoes nothing.
void ctrl(Console& handle, Console& window)
{
    int page = 1;
    for (;;) {
        cls(handle);
        if (page == 1)
            draw_page1(handle);
        else
            draw_page2(handle);
        colorclear(handle);
        pause(handle);
        Next next = page == 1 ? page1_keys(handle, window) : page2_keys(handle);
        if (next == Next::leave) return;
        // Swaps the two pages: 3 - 1 is 2 and 3 - 2 is 1.
        if (next == Next::other_page) page = 3 - page;
    }
}

}  // namespace liguang
