// The terminal's part of --help.
#include "platform/help_words.h"

#include "platform/posix/locale_advice.h"
#include "platform/text_out.h"

namespace liguang::platform {

// The window size, the file name and the key are plain text here, in both languages: a change to
// smallest_window_columns or smallest_window_rows has to be repeated in each.
std::string how_to_play()
{
    return in_words(
        "不带参数在至少 80 列 32 行的终端中运行即可开始游戏。\n"
        "存档码写入当前文件夹的 userdata.txt。\n"
        "按 Ctrl+C 即可退出,终端恢复原样。\n",
        "Run it without arguments in a terminal of at least 80 columns and 32 lines\n"
        "to play. The save code is written to userdata.txt in the working directory.\n"
        "To quit, press Ctrl+C: the terminal is restored as it was.\n");
}

std::string platform_settings()
{
    // Shared by both languages, so the examples match the ones --check suggests. The view is
    // copied into a string because it is joined to literals with +, and the newline lets the
    // following literal start a line of its own.
    const std::string locales = std::string(suggested_locales) + "\n";
    // clang-format off
    return in_words("  LC_ALL、LC_CTYPE、LANG\n"
                    "                  区域设置,它的字符集就是终端显示的字符集:\n"
                    "                  UTF-8、GBK 或 GB18030,例如\n"
                    "                  " + locales +
                        "                  LANG=en* 时本程序的说明文字用英文\n",
                    "  LC_ALL, LC_CTYPE, LANG\n"
                    "                 the locale, whose character set the terminal shows:\n"
                    "                 UTF-8, GBK or GB18030, for example\n"
                    "                 " + locales +
                        "                 with LANG=en* the program's own words are in English\n");
    // clang-format on
}

}  // namespace liguang::platform
