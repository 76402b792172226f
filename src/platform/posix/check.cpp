// The terminal's part of --check: what the game would find at start-up,
// asked of the terminal the same way, and the commands it would start.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/check.h"
#include "platform/console.h"
#include "platform/posix/locale_advice.h"
#include "platform/posix/locale_charset.h"
#include "platform/posix/process.h"
#include "platform/posix/restore.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_queries.h"
#include "platform/text_out.h"

namespace liguang::platform {
namespace {

// What the terminal answered to the game's start-up questions.
struct Answers {
    // Stays false when input or output is no terminal or its mode cannot be read; the other fields
    // then mean nothing.
    bool asked = false;
    bool attributes = false;
    bool keyboard_protocol = false;
    // The cursor's column, counted from 1, after the symbol is drawn at the start of a line: 3
    // means it took two columns, 2 means one, and 0 that no answer came.
    int symbol_col = 0;
};

// Ctrl+C ends the check as it ends the game, the terminal given back.
class CheckOwner final : public InputOwner {
    // Empties the wake pipe and drops the reasons: bytes left in it would end every later wait at
    // once.
    void woken() override { take_wakes(); }
    [[noreturn]] void input_ended() override
    {
        // The terminal is in raw mode by now, and the shell would inherit that if the mode were
        // not put back before the exit.
        restore_terminal();
        std::exit(1);
    }
    [[noreturn]] void interrupted() override { end_as_interrupted(); }
};

// Starts from the mode keep_original_mode() stored, so that call must have succeeded first. Output
// flags are left alone, and a newline still returns the cursor to the first column if it did
// before.
void set_raw()
{
    termios mode = original_mode();
    // Without ECHO the terminal's answers are not printed on the screen, without ICANON they
    // arrive with no newline to end them, and without ISIG Ctrl+C comes as a byte to read instead
    // of a signal.
    mode.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | ISIG | IEXTEN));
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

// Asks as the game does at start-up, the symbol drawn and erased again at
// the start of the line; waits for every answer owed before it gives the
// terminal back, so that none reaches the shell.
Answers ask_terminal(Charset charset)
{
    Answers answers;
    // The mode is read last, once both ends are known to be terminals. Nothing has been changed at
    // this point, so this return needs no restore.
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1 || !keep_original_mode()) return answers;
    answers.asked = true;
    install_signal_handlers();
    // Armed before the mode changes: a signal that lands between the two steps then still puts the
    // kept mode back. Both arguments are false because the check neither enters the game's own
    // screen nor pushes keyboard flags, so only the mode is restored.
    arm_restore(false, false);
    set_raw();
    CheckOwner owner;
    TerminalInput input(true, charset, owner);
    TerminalQueries queries(input, [](std::string_view bytes) { write_all(STDOUT_FILENO, bytes.data(), bytes.size()); });
    if (charset == Charset::utf8) queries.ask_symbol_width();
    answers.keyboard_protocol = queries.speaks_keyboard_protocol();
    queries.wait_for_owed_answer();
    // Counted only after the wait above, as a report that was still on its way would otherwise be
    // missed.
    answers.attributes = input.answers().attributes_reports > 0;
    if (charset == Charset::utf8) {
        queries.symbol_drawn_wide();
        answers.symbol_col = input.answers().cursor_col;
    }
    restore_terminal();
    return answers;
}

Finding charset_finding(const LocaleCharset& locale)
{
    const std::string name = locale.name.empty() ? in_words("(没有)", "(none)") : locale.name;
    // An unknown name comes with Charset::utf8 already chosen, so the advice below must be given
    // before the charset is looked at.
    if (!locale.known)
        return {
            in_words("字符集", "character set"), name,
            in_words("游戏不认识这个字符集,会以 UTF-8 显示;请设置 ", "not one the game knows: it shows UTF-8; set ") +
                std::string(suggested_locales)};
    return {in_words("字符集", "character set"), name,
            in_words(locale.charset == Charset::gbk ? "游戏以 GBK 显示文字" : "游戏以 UTF-8 显示文字",
                     locale.charset == Charset::gbk ? "the game writes GBK" : "the game writes UTF-8")};
}

Finding window_finding()
{
    winsize size{};
    // A terminal that does not know its size can let the call succeed and report 0 columns, which
    // counts as unknown too.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return {in_words("窗口大小", "window size"), in_words("无法得知", "unknown"),
                in_words("游戏按 80 列 32 行显示", "the game draws for 80 columns by 32 lines")};
    // Both directions must fit: 120 columns by 30 lines is still too small. The texts here spell
    // out 80 and 32, so they have to change together with these two constants.
    const bool enough = size.ws_col >= smallest_window_columns && size.ws_row >= smallest_window_rows;
    return {in_words("窗口大小", "window size"),
            std::to_string(size.ws_col) + in_words(" 列 ", " columns by ") + std::to_string(size.ws_row) +
                in_words(" 行", " lines"),
            enough ? in_words("够大,每个画面都能显示", "large enough for every screen")
                   : in_words("比 80 列 32 行小:大的画面会先显示需要的大小,把窗口调大后再显示",
                              "smaller than 80 x 32: a large screen shows the size it needs until the window grows")};
}

// Judges by the environment alone and asks the terminal nothing, so it works with redirected
// output as well.
Finding term_finding()
{
    const char* term = std::getenv("TERM");
    const std::string name = term != nullptr ? term : "";
    const char* colorterm = std::getenv("COLORTERM");
    const bool dumb = name.empty() || name == "dumb";
    // The names are matched as parts of TERM, so "screen-256color" counts, while "linux" must
    // match whole. A non-empty COLORTERM vouches for other names: "vt100" alone is uncertain, but
    // with COLORTERM=truecolor it counts as coloured. It cannot outweigh a dumb or missing TERM.
    const bool colours = !dumb && (name.find("color") != std::string::npos || name.find("xterm") != std::string::npos ||
                                   name.find("screen") != std::string::npos || name.find("tmux") != std::string::npos ||
                                   name == "linux" || (colorterm != nullptr && *colorterm != '\0'));
    return {in_words("颜色(TERM)", "colours (TERM)"), dumb ? in_words("dumb 或没有设置", "dumb or not set") : name,
            dumb      ? in_words("游戏只有在终端回答它的询问时才开始;请设置 TERM=xterm-256color",
                                 "the game starts only if the terminal answers its question; set TERM=xterm-256color")
            : colours ? in_words("能显示颜色", "colours work")
                      : in_words("不能确定是否能显示颜色;游戏使用 16 种颜色",
                                 "not certain that colours work; the game uses 16")};
}

// Gives one finding when nothing was asked, two for a GBK terminal and three for a UTF-8 one.
std::vector<Finding> answer_findings(const Answers& answers, Charset charset)
{
    if (!answers.asked)
        return {
            {in_words("终端", "terminal"), in_words("标准输入或输出不是终端", "standard input or output is no terminal"),
             in_words("游戏从文件读按键,不询问终端", "the game reads keys from a file and asks the terminal nothing")}};
    std::vector<Finding> found;
    found.push_back({in_words("终端回答", "terminal answers"),
                     answers.attributes ? in_words("有", "yes") : in_words("没有", "none"),
                     answers.attributes ? in_words("终端回答了游戏的询问", "the terminal answered the game's questions")
                                        : in_words("终端没有回答;游戏仍会开始,但每次启动要多等一会儿",
                                                   "no answer: the game still starts, after a short wait")});
    found.push_back({in_words("键盘协议", "keyboard protocol"),
                     answers.keyboard_protocol ? in_words("kitty 键盘协议", "the kitty keyboard protocol")
                                               : in_words("没有", "none"),
                     answers.keyboard_protocol ? in_words("游戏知道哪些键按住、哪些键松开",
                                                          "the game knows which keys are held and which let go")
                                               : in_words("终端只告诉按下:一个键算作按住,直到下一次按键",
                                                          "presses only: a key counts as held until the next one")});
    // The symbol's width is asked only in UTF-8; going on here would report a question never put
    // as one left unanswered.
    if (charset != Charset::utf8) return found;
    const std::string width = answers.symbol_col == 3   ? in_words("两列", "two columns")
                              : answers.symbol_col == 2 ? in_words("一列", "one column")
                                                        : in_words("没有回答", "no answer");
    // Any column but 3 gets the padding text, a missing answer included.
    found.push_back(
        {in_words("符号“◎”的宽度", "width of the symbol ◎"), width,
         answers.symbol_col == 3
             ? in_words("终端自己把符号画成两列", "the terminal draws such symbols wide itself")
             : in_words("游戏在符号后补一个空格,画面照样对齐", "the game pads such symbols, so the screens line up")});
    return found;
}

// Is there a program of this name on PATH that can be run?
bool on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (true) {
        // Takes one entry per turn: "/usr/bin::/bin" gives "/usr/bin", then an empty entry, then
        // "/bin". Without a further colon, end is npos and substr takes all that remains.
        const size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        // An empty entry in PATH stands for the current directory.
        if (folder.empty()) folder = ".";
        folder += '/';
        folder += name;
        if (access(folder.c_str(), X_OK) == 0) return true;
        // Tested only after the entry was tried, so the last one counts too. It must also come
        // before remove_prefix, because npos + 1 wraps to 0 and the loop would never end.
        if (end == std::string_view::npos) return false;
        folders.remove_prefix(end + 1);
    }
}

}  // namespace

std::string console_name() { return in_words("终端", "Terminal"); }

std::vector<Finding> console_findings()
{
    // The locale comes first, because its charset decides which questions are put to the terminal.
    // ask_terminal() has given the terminal back by the time it returns.
    const LocaleCharset locale = locale_charset();
    const Answers answers = ask_terminal(locale.charset);
    std::vector<Finding> found = answer_findings(answers, locale.charset);
    // Put in front, in this order, so the report goes from the settings to what the terminal
    // answered.
    found.insert(found.begin(), {charset_finding(locale), term_finding(), window_finding()});
    return found;
}

// Only looks the programs up and starts neither. The opener needs a desktop as well: xdg-open on
// PATH with no display set is reported as not usable.
std::vector<Finding> command_findings()
{
    const std::string opener = opener_command();
    const bool curl = on_path("curl");
    const bool can_open = on_path(opener) && has_display();
    return {
        {"curl", curl ? in_words("有", "found") : in_words("没有", "not found"),
         curl ? in_words("允许联网时,游戏可以检查新版本",
                         "with the network allowed, the game can check for a newer version")
              : in_words("游戏不检查新版本(安装 curl 即可)", "no version check (install curl for it)")},
        {opener,
         can_open ? in_words("有,且有桌面", "found, with a desktop")
                  : in_words("没有,或没有桌面", "not found, or no desktop"),
         can_open ? in_words("首页按 G 在浏览器中打开下载页面", "key G opens the download page in a browser")
                  : in_words("首页按 G 时游戏显示下载页面的地址", "key G shows the download page's address instead")}};
}

// Tests the folder, not a file in it: replace_file() creates its new file beside the old one and
// renames it, which takes write permission on the folder. Nothing is created by the test.
bool can_write_working_directory() { return access(".", W_OK) == 0; }

}  // namespace liguang::platform
