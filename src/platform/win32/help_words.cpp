// The Windows console's part of --help.
#include "platform/help_words.h"

#include "platform/text_out.h"

namespace liguang::platform {

std::string how_to_play()
{
    // Both wordings carry the same facts, so a change to one belongs in the other. The 80 by 32
    // size must also agree with what enlarge in console.cpp aims for, and the Ctrl+C advice with
    // the interrupt and console handler there, which end the game.
    return in_words(
        "不带参数运行或双击 liguang.exe 即可开始游戏,控制台窗口至少要 80 列 32 行;\n"
        "窗口较小时能放大的会自动放大,Windows 终端则显示画面需要的大小,直到窗口足够大。\n"
        "游戏时请把中文输入法切换到英文模式。\n"
        "存档码写入当前文件夹的 userdata.txt。\n"
        "关闭游戏窗口或按 Ctrl+C 即可退出。\n",
        "Run it without arguments, or double-click it, to play in a console window of\n"
        "at least 80 columns and 32 lines. The window grows to that size where it can;\n"
        "Windows Terminal shows what size it needs until it is made that large.\n"
        "A Chinese input method must be in English mode while you play.\n"
        "The save code is written to userdata.txt in the working directory.\n"
        "To quit, close the game's window or press Ctrl+C.\n");
}

std::string platform_settings() { return std::string(); }

}  // namespace liguang::platform
