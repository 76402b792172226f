/*
 * Signs the player in by filling the shared state from a typed save code, then from the answer
 * about the network. read runs the steps in order: the version is fetched only after the player
 * has answered 1, and news is set only when the fetched text calls for it.
 */
#include "progress/signin.h"

#include <string>

#include "progress/save_code.h"
#include "progress/state.h"
#include "progress/web_host.h"
#include "text/narration.h"
#include "text/services.h"
#include "text/typed.h"

namespace liguang {
namespace {

// A code that is too short gives '\0', which char_change reports and progress_of turns into -1.
char at(const std::string& code, size_t position) { return position < code.size() ? code[position] : '\0'; }

void show_screen(Console& handle)
{
    show_cursor(handle, true);
    cls(handle);
    logo(handle);
    line(handle, white, "当前版本:v1.0.1");
    line(handle, grey, "离线登录");
    line(handle, bright_green, "请输入读档码(./file/userdata.txt)");
    const int none[3] = {0, 0, 0};
    line(handle, bright_blue, "初始存档码:" + out(0, 0, none, none));
    colorclear(handle);
}

void read_code(Console& handle, const std::string& code)
{
    coin = in_coin(code);
    char_change(at(code, 2), ac, 3, handle);
    char_change(at(code, 3), shop, 2, handle);
    int progress = progress_of(at(code, 1));
    // Only a bad progress character ends the game; bad coins count as 0 and bad flags are cleared
    // with a message.
    if (progress < 0) {
        color(handle, bright_red);
        line(handle, "读入存档码错误,代码:0x01");
        wait(handle, 1);
        colorclear(handle);
        handle.end(1);
    }
    cs[1] = progress;
}

std::string first_line_of(const std::string& text)
{
    // Without a line end find gives npos, and substr then takes the whole text.
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    return first;
}

void check_version(Console& handle)
{
    std::string url = web_url("/qmz/data.txt");
    if (url.empty()) return;
    if (first_line_of(handle.fetch(url)) == "2") news = 1;
}

}  // namespace

void read(Console& handle)
{
    show_screen(handle);
    read_code(handle, read_word(handle));
    line(handle, bright_green, "是否允许游戏访问您的网络?(0否/1是)");
    colorclear(handle);
    bool is_number = false;
    ly = read_number(handle, is_number);
    cls(handle);
    line(handle, bright_green, "资源加载中,请稍候...");
    if (ly == 1) check_version(handle);
    cls(handle);
}

}  // namespace liguang
