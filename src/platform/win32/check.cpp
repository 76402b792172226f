// The Windows console's part of --check: the console host, its code pages,
// its font, the input mode the game would set, its colour table and its
// window, and the commands the game starts. It only looks.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/check.h"
#include "platform/text_out.h"
#include "platform/win32/input_mode.h"
#include "platform/win32/palette.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_size.h"

namespace liguang::platform {
namespace {

// Pads to at least four digits, so 0x1f7 becomes 0x01f7; a longer value keeps all its digits, at
// most eight for Windows' 32-bit long, which fits the buffer.
std::string hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04lx", value);
    return text;
}

// Redirected output is judged first: a file or pipe is reported as such even when the program was
// started inside Windows Terminal.
Finding host_finding(bool console)
{
    if (!console)
        return {in_words("控制台", "console"), in_words("标准输出不是控制台", "standard output is no console"),
                in_words("游戏把画面写入文件或管道", "the game writes its screens to a file or a pipe")};
    if (inside_windows_terminal())
        return {in_words("控制台", "console"), in_words("Windows 终端", "Windows Terminal"),
                in_words("窗口不能由程序放大:画面显示不下时,游戏显示需要的大小",
                         "a program cannot resize it: a screen too large shows the size it needs")};
    return {in_words("控制台", "console"), in_words("传统控制台", "the classic console"),
            in_words("窗口较小时游戏会把它放大到 80 列 32 行", "the game grows a smaller window to 80 x 32")};
}

Finding code_page_finding()
{
    // Windows keeps the two code pages apart and they can differ, so both are shown.
    const UINT output = GetConsoleOutputCP(), input = GetConsoleCP();
    return {
        in_words("代码页", "code page"),
        in_words("输出 ", "output ") + std::to_string(output) + in_words(",输入 ", ", input ") + std::to_string(input),
        in_words("游戏以宽字符写入控制台,任何代码页都能显示汉字;输入的存档码按 GBK 读取",
                 "the game writes wide characters, which show on any code page; typed answers are read as GBK")};
}

// Fonts that hold the Chinese characters of the game's screens.
bool has_chinese(const std::wstring& face)
{
    // Looks for each name anywhere in the face name, so L"Sarasa" also matches longer names that
    // contain it. The escaped entries are the Chinese names under which Windows may report the
    // same fonts. A font that is not listed gives false even if it has the characters, which is
    // why font_finding only says that they may be lacking.
    for (const wchar_t* font : {L"SimSun", L"NSimSun", L"SimHei", L"Microsoft YaHei", L"DengXian", L"KaiTi",
                                L"FangSong", L"\u65b0\u5b8b\u4f53", L"\u5b8b\u4f53", L"\u9ed1\u4f53",
                                L"\u5fae\u8f6f\u96c5\u9ed1", L"Sarasa", L"Noto Sans CJK", L"Noto Sans Mono CJK"})
        if (face.find(font) != std::wstring::npos) return true;
    return false;
}

Finding font_finding(HANDLE out)
{
    CONSOLE_FONT_INFOEX font{};
    // Windows reads the structure's size from this field, so it must be set before the call or the
    // call fails.
    font.cbSize = sizeof font;
    // FALSE asks for the font of the current window size, not of the largest one.
    if (!GetCurrentConsoleFontEx(out, FALSE, &font))
        return {in_words("字体", "font"), in_words("无法得知", "unknown"),
                in_words("汉字显示为方框时,请换用含有汉字的字体(例如新宋体)",
                         "if Chinese characters show as boxes, pick a font that has them (NSimSun)")};
    const std::wstring face(font.FaceName);
    const bool chinese = has_chinese(face);
    std::string meaning = chinese ? in_words("含有汉字", "has Chinese characters")
                                  : in_words("可能没有汉字:汉字显示为方框时,请在标题栏右键→属性→字体中选择新宋体",
                                             "may lack Chinese characters: if they show as boxes, pick NSimSun in "
                                             "the title bar's Properties, Font");
    // Replaces the verdict on the face name whichever way it went, because the terminal draws with
    // its own font and not with the one the console reports.
    if (inside_windows_terminal())
        meaning = in_words("Windows 终端自己选择字体,会显示汉字",
                           "Windows Terminal picks its own fonts and shows Chinese");
    return {in_words("字体", "font"), narrow(face, utf8_code_page), meaning};
}

// Judges standard input by itself, since keys can come from a pipe while the screen is a console,
// or the other way round. GetConsoleMode fails on a handle that is no console, and that failure is
// the test.
Finding input_mode_finding(HANDLE in)
{
    DWORD mode = 0;
    if (!GetConsoleMode(in, &mode))
        return {in_words("输入模式", "input mode"), in_words("标准输入不是控制台", "standard input is no console"),
                in_words("游戏从文件或管道读按键", "the game reads keys from a file or a pipe")};
    return {in_words("输入模式", "input mode"),
            in_words("现在 ", "now ") + hex(mode) + in_words(",等待按键时 ", ", while waiting for keys ") +
                hex(key_mode(mode)),
            in_words("等待按键时关闭行输入、Ctrl+C 处理和快速编辑:Ctrl+S、Ctrl+A 传给游戏,单击不会冻结画面",
                     "line input, Ctrl+C handling and QuickEdit are off while keys are waited for: Ctrl+S and "
                     "Ctrl+A reach the game, a click freezes nothing")};
}

Finding colours_finding(HANDLE out)
{
    ColourTable table{};
    if (!read_colours(out, table))
        return {in_words("颜色表", "colour table"), in_words("无法读取", "cannot be read"),
                in_words("游戏照常使用控制台的颜色", "the game uses the console's colours as they are")};
    // The whole table is compared, so a single differing colour makes it count as changed.
    const bool standard = table == standard_colours;
    return {in_words("颜色表", "colour table"),
            standard ? in_words("标准", "standard") : in_words("已被更改", "changed"),
            standard ? in_words("16 种颜色都是游戏的颜色", "all 16 colours are the game's")
                     : in_words("游戏运行时换成标准颜色表,退出时还原",
                                "the game sets the standard table while it runs and puts this one back")};
}

// The size comes back through columns and rows, which are used only when window_of succeeds.
Finding window_finding(HANDLE out)
{
    int columns = 0, rows = 0;
    if (!window_of(out, columns, rows))
        return {in_words("窗口大小", "window size"), in_words("无法得知", "unknown"),
                in_words("游戏按 80 列 32 行显示", "the game draws for 80 x 32")};
    // Both measures must suffice: a wide window with too few lines still counts as small.
    const bool enough = columns >= smallest_window_columns && rows >= smallest_window_rows;
    return {
        in_words("窗口大小", "window size"),
        std::to_string(columns) + in_words(" 列 ", " columns by ") + std::to_string(rows) + in_words(" 行", " lines"),
        enough ? in_words("够大,每个画面都能显示", "large enough for every screen")
               : in_words("比 80 列 32 行小:大的画面会先显示需要的大小",
                          "smaller than 80 x 32: a large screen shows the size it needs")};
}

}  // namespace

std::string console_name() { return in_words("控制台", "Console"); }

// The host comes first and the input mode last, whatever the output is. The four findings between
// them ask about the output side of a console, so they are left out when output goes to a file or
// pipe.
std::vector<Finding> console_findings()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // Success alone tells that the handle is a console; the mode it fills in is not used.
    const bool console = GetConsoleMode(out, &mode) != 0;
    std::vector<Finding> found{host_finding(console)};
    if (console) {
        found.push_back(code_page_finding());
        found.push_back(font_finding(out));
        found.push_back(colours_finding(out));
        found.push_back(window_finding(out));
    }
    // Outside the condition because input may still be a console when output is redirected.
    found.push_back(input_mode_finding(in));
    return found;
}

// Looks for curl.exe without starting it; the page opener's entry is fixed text and tests nothing.
std::vector<Finding> command_findings()
{
    wchar_t path[MAX_PATH];
    // With no folder given, Windows searches its usual places, the PATH among them. The result is
    // 0 when nothing is found, and path is then not read.
    const bool curl = SearchPathW(nullptr, L"curl.exe", nullptr, MAX_PATH, path, nullptr) > 0;
    return {{"curl.exe", curl ? narrow(path, utf8_code_page) : in_words("没有", "not found"),
             curl ? in_words("允许联网时,游戏可以检查新版本",
                             "with the network allowed, the game can check for a newer version")
                  : in_words("游戏不检查新版本(Windows 10 1803 及以后自带 curl.exe)",
                             "no version check (curl.exe comes with Windows 10 1803 and later)")},
            {in_words("打开网页", "page opener"), in_words("Windows 的默认浏览器", "Windows' default browser"),
             in_words("首页按 G 打开下载页面", "key G opens the download page")}};
}

// Mode 2 asks about writing, and 0 is the answer for yes; no file is created to find out.
bool can_write_working_directory() { return _waccess(L".", 2) == 0; }

}  // namespace liguang::platform
