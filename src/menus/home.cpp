/*
 * Draws the main menu, waits for a key and runs what that key asks for, over and over. run_game
 * clears the progress, signs the player in and then repeats home_pass without end. Each screen
 * opened from a pass runs until it returns, and the next pass draws the menu again from the shared
 * progress, so changes made in a screen show up there.
 */
#include "menus/home.h"

#include <string>

#include "levels/levels.h"
#include "menus/screens.h"
#include "progress/save_code.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "progress/web_host.h"
#include "text/narration.h"
#include "text/services.h"
#include "text/text.h"

namespace liguang {
namespace {

void draw_menu(Console& handle)
{
    line(handle, grey, "请选择想要游玩的章节:");
    if (cs[1] >= level_count)
        line(handle, bright_green, "第一章节:矩阵探秘(已通关)");
    else
        line(handle, bright_red, "第一章节:矩阵探秘(冒险中)");
    line(handle, grey, "第二章节:暂未解锁(" + std::to_string(cs[1]) + "/9)");
    line(handle, white, "成就列表:按下数字9查看");
    line(handle, dark_yellow, "按字母S进入嘟噜的良心商店!");
    line(handle);
    line(handle, bright_blue, "想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!");
    line(handle, yellow, "冷知识:按下Ctrl+E即可进入控制台!");
    line(handle, bright_magenta, "按数字0对游戏进度进行存档\n温馨提示:存档码输错了怎么办?进入控制台进行调整!");
    line(handle);
    color(handle, yellow);
    put(handle, "当前版本:v1.0.1 ");
    if (news == 1) line(handle, bright_red, "最新版本:v1.1(请前往官网更新)");
    line(handle);
}

// The save code is built from the coins, the progress in cs[1], the achievements and the shop. An
// empty string from output means success, and the confirmation then stays for one second.
void save(Console& handle)
{
    std::string code = out(coin, cs[1], ac, shop);
    const std::string failure = output(handle, code);
    if (failure.empty()) {
        line(handle, red, "./file/userdata.txt修改已生效:" + code);
        colorclear(handle);
        wait(handle, 1);
        return;
    }
    // The code lives only on the screen now: it stays until the player has
    // had time to note it down.
    show_save_failure(handle, failure, code);
    line(handle, "按任意键继续游戏");
    colorclear(handle);
    pause(handle);
}

void open_download_page(Console& handle)
{
    std::string url = web_url("/qmz/down.html");
    // The browser is asked just when there is an address; with an empty one the function ends
    // without a message.
    if (url.empty() || handle.open_url(url)) return;
    // No browser could be asked: the address, so the player can go there.
    handle.message_box(gbk("打不开浏览器"), gbk("请在浏览器里打开官网:" + url));
}

}  // namespace

// The key tests are separate ifs, not a chain, so one pass can run several actions, in this order.
// A later test is made after an earlier screen has returned.
void home_pass(Console& handle)
{
    cls(handle);
    logo(handle);
    draw_menu(handle);
    colorclear(handle);
    pause(handle);
    if (key(handle, '0')) save(handle);
    if (key(handle, '9')) {
        cls(handle);
        atimet(handle);
    }
    if (Ctrl_E(handle)) {
        cls(handle);
        ctrl(handle, handle);
    }
    // This exit takes the console and answers a question; it does not end the program. A true
    // answer opens the announcements, which the menu offers under Ctrl+Z.
    if (exit(handle)) {
        cls(handle);
        notice(handle);
    }
    if (key(handle, '1')) {
        cls(handle);
        ch_case1(handle);
    }
    if (key(handle, 'G')) open_download_page(handle);
    if (key(handle, 'S')) {
        cls(handle);
        shop_list(handle);
    }
}

void run_game(Console& console)
{
    // Must come before read: clearing afterwards would wipe progress set by the sign-in.
    cs[0] = cs[1] = cs[2] = 0;
    read(console);
    show_cursor(console, false);
    for (;;) home_pass(console);
}

}  // namespace liguang
