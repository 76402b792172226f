// The text of --help: Chinese first, English for an English locale. What
// stands here the manual page and the Windows read-me say too.
#include "help.h"

#include <string>

#include "platform/help_words.h"
#include "platform/text_out.h"

namespace liguang {
namespace {

// The usage text is its own constant, apart from the options, because help() puts the platform's
// how-to-play text between the two. It ends with a line end so that what follows starts on a fresh
// line.
constexpr const char* usage_zh =
    "用法:liguang [-h | --help | -V | --version | --check]\n"
    "      liguang --record 文件 | --replay 文件\n"
    "\n"
    "砾光迷阵记(Liguang),一个文字界面的解谜冒险游戏。\n";
// Has to name the same options as usage_zh, since a player is shown only one of the two.
constexpr const char* usage_en =
    "Usage: liguang [-h | --help | -V | --version | --check]\n"
    "       liguang --record FILE | --replay FILE\n"
    "\n"
    "Liguang (砾光迷阵记), a text-mode puzzle adventure.\n";

// The columns are padded by hand for a terminal, where a Chinese character is two cells wide.
// Descriptions start after 18 cells: "  --record 文件" fills 15 and takes 3 spaces, "  -h, --help"
// fills 12 and takes 6. Counting characters or bytes instead would break the alignment.
constexpr const char* options_zh =
    "\n"
    "选项:\n"
    "  -h, --help      显示本帮助并退出\n"
    "  -V, --version   显示版本并退出\n"
    "  --check         检查游戏在这里找到的终端、文件和命令,逐行说明对游戏的影响;\n"
    "                  什么也不改变。报告问题时请附上它的输出\n"
    "  --record 文件   照常游戏,并把这局录制到“文件”(必须是新文件);\n"
    "                  无论怎样结束,录像都可以读取\n"
    "  --replay 文件   按原来的节奏观看录像,不存档也不联网。观看时:\n"
    "                    空格        暂停/继续\n"
    "                    + 和 -      改变速度(0.25 倍到 16 倍)\n"
    "                    .           暂停时前进一帧\n"
    "                    ] 和 [      跳到下一处/上一处画面变化\n"
    "                    Home、End   回到开头/跳到结尾\n"
    "                    q 或 Ctrl+C 停止\n"
    "                  其他版本的游戏录制的录像,画面一致时照常播放,\n"
    "                  出现不同时停下,指出是第几帧和录制它的版本\n"
    "\n"
    "环境变量:\n"
    "  LIGUANG_HOST    版本文件和下载页面所在的网站:主机名,可带 :端口;\n"
    "                  设为 none 即关闭联网功能(其他不是主机名的值也一样)\n";
// Descriptions start after 17 cells here, one fewer than in the Chinese text. run_command_line
// compares the option names by itself, so a new or renamed option must be changed there, in both
// usage texts and in both option texts.
constexpr const char* options_en =
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --check        tell what the game found here (the terminal, the files, the\n"
    "                 commands) and what each means for play; changes nothing.\n"
    "                 Attach its output to a bug report\n"
    "  --record FILE  play as usual and record the play into FILE, a new file;\n"
    "                 a play ended any way at all leaves a readable recording\n"
    "  --replay FILE  watch a recorded play at its own pace, without saving or\n"
    "                 asking the network. While watching:\n"
    "                   Space        pause and resume\n"
    "                   + and -      change the speed (0.25x to 16x)\n"
    "                   .            step one frame while paused\n"
    "                   ] and [      go to the next / previous change of screen\n"
    "                   Home, End    go to the start / the end\n"
    "                   q or Ctrl+C  stop\n"
    "                 A recording made by another version of the game plays for\n"
    "                 as long as its frames match, and stops naming the frame\n"
    "                 where one differs and the version that made it\n"
    "\n"
    "Settings read from the environment:\n"
    "  LIGUANG_HOST   web host of the version file and the download page:\n"
    "                 a plain host name with an optional :port; none turns the\n"
    "                 network features off (as does any value not a host name)\n";

}  // namespace

// Serves --help on standard output, and also follows the reason on standard error when a command
// line is refused.
std::string help()
{
    // The platform settings land directly under the LIGUANG_HOST entry, so a new section at the
    // end of the options texts would come between them.
    return platform::in_words(usage_zh, usage_en) + platform::how_to_play() +
           platform::in_words(options_zh, options_en) + platform::platform_settings();
}

}  // namespace liguang
