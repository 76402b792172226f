// The game's console on a POSIX terminal: raw keys, the alternate screen,
// colours, a frame per write, and the terminal given back as it was found on
// every way out. The start-up questions, the input pump and the typed
// answers each live in a file of their own; this class ties them together.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/ansi/keys.h"
#include "platform/ansi/screen_writer.h"
#include "platform/ansi/sequences.h"
#include "platform/console.h"
#include "platform/dice.h"
#include "platform/posix/locale_advice.h"
#include "platform/posix/locale_charset.h"
#include "platform/posix/process.h"
#include "platform/posix/restore.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_queries.h"
#include "platform/posix/typed_answers.h"
#include "platform/text_out.h"
#include "platform/watch_keys.h"

namespace liguang::platform {
namespace {

// How long an opener has to fail before the game takes the page as opened.
constexpr int opener_grace_ms = 1500;
// The pushed keyboard flags that the true state of the keys needs, as the
// terminal reports them: event types (press, repeat, release) and every key
// as an escape code, so that letters report their releases too.
constexpr int true_state_flags = 2 | 8;

// Ctrl+C is the terminal's to tell, as a signal: it ends the game at once,
// even while a frame waits for a terminal that reads slowly, whose output
// the terminal then throws away. Every other key arrives as a byte; with
// the keyboard protocol Ctrl+C does too, and the input pump ends the game.
void keep_ctrl_c_signal(termios& mode)
{
    mode.c_lflag |= ISIG;
    mode.c_cc[VINTR] = 0x03;
    mode.c_cc[VQUIT] = _POSIX_VDISABLE;
    turn_off_terminal_keys(mode);
}

void sleep_briefly(int ms)
{
    timespec span{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&span, nullptr);
}

bool is_dumb_terminal()
{
    const char* term = std::getenv("TERM");
    return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

void note(const std::string& text) { write_text(text, Stream::errors); }

// A game started in the background waits to be brought forward before it
// touches the terminal: SIGTTIN stops it until the shell's `fg`.
void wait_for_foreground()
{
    struct sigaction stop_on_read {};
    sigaction(SIGTTIN, nullptr, &stop_on_read);
    if (stop_on_read.sa_handler == SIG_IGN) return;
    for (;;) {
        const pid_t foreground = tcgetpgrp(STDIN_FILENO);
        if (foreground < 0 || foreground == getpgrp()) return;
        kill(0, SIGTTIN);
        // An orphaned group is not stopped: it looks again now and then.
        if (tcgetpgrp(STDIN_FILENO) != getpgrp()) sleep_briefly(100);
    }
}

// At most limit bytes from the start of an open file.
std::string start_of(int fd, size_t limit)
{
    std::string bytes(limit, '\0');
    size_t got = 0;
    while (got < limit) {
        const ssize_t one = pread(fd, bytes.data() + got, limit - got, static_cast<off_t>(got));
        if (one < 0 && errno == EINTR) continue;
        if (one <= 0) break;
        got += static_cast<size_t>(one);
    }
    bytes.resize(got);
    return bytes;
}

long long size_of(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

class TerminalConsole : public Console, private InputOwner {
public:
    TerminalConsole();
    ~TerminalConsole() override { restore_terminal(); }

    void write(std::string_view gbk) override { writer_.text(gbk); }
    void set_attr(std::uint16_t attr) override { writer_.attr(attr); }
    void clear() override { writer_.clear(); }
    void wait_key() override;
    bool key_down(int vk) override;
    bool poll_skip() override;
    void sleep_ms(int ms) override;
    // The game's clock stands still while the game is held under the size
    // notice.
    std::int64_t now_ms() override { return monotonic_ms() - held_ms_; }
    void message_box(std::string_view caption, std::string_view text) override;
    void show_cursor(bool visible) override { writer_.cursor(visible); }
    std::string read_line() override;
    std::string fetch(const std::string& url) override;
    bool open_url(const std::string& url) override;
    int roll(int sides) override { return dice_.roll(sides); }
    [[noreturn]] void end(int status) override;

    // The watcher's keys, once watch() made this console a watcher's.
    void watch();
    int next_watch_key(int timeout_ms);

private:
    void woken() override;
    [[noreturn]] void input_ended() override { end(0); }
    [[noreturn]] void interrupted() override;

    void tell_unknown_charset();
    void enter_terminal();
    void check_terminal_answers();
    void ask_keyboard_protocol();
    void push_keyboard_flags();
    void pop_keyboard_flags();
    void resume();
    void write_out(std::string_view bytes);
    [[noreturn]] void lost_terminal();
    void flush();
    void hold_while_too_small();
    WindowSize window_size() const;
    void follow_window(bool changed);
    KeyState::Press next_press();
    std::string show_box(std::string_view caption, std::string_view text);
    std::string read_typed_line();
    bool wait_for_download(pid_t child, int file);
    void set_raw(bool raw);
    void reap_children();
    void stop_download();

    const LocaleCharset locale_ = locale_charset();
    ScreenWriter writer_;
    TerminalInput input_;
    TerminalQueries queries_;
    bool screen_is_terminal_;
    bool have_original_mode_ = false;
    bool keyboard_flags_pushed_ = false;
    // An answer is being typed: the terminal is in cooked mode and shows it.
    bool typing_ = false;
    // A replay is watched: nothing holds under the size notice, whose keys
    // are the watcher's.
    bool watching_ = false;
    WindowSize size_;
    // How long the game was held under the size notice, in all.
    std::int64_t held_ms_ = 0;
    std::vector<pid_t> children_;
    pid_t download_ = -1;
    Dice dice_;
};

TerminalConsole::TerminalConsole()
    : writer_(locale_.charset),
      input_(isatty(STDIN_FILENO) == 1, writer_.charset(), *this),
      queries_(input_, [this](std::string_view bytes) { write_out(bytes); }),
      screen_is_terminal_(isatty(STDOUT_FILENO) == 1)
{
    if (input_.from_terminal()) wait_for_foreground();
    if (!locale_.known) tell_unknown_charset();
    enter_terminal();
    if (!locale_.known && input_.from_terminal()) {
        // A player who types the save code before seeing the box keeps it
        // for the sign-in.
        const std::string typed = show_box(
            utf8_to_gbk(in_words("字符集不受支持", "Character set not supported")),
            utf8_to_gbk(
                in_words("本游戏需要UTF-8或GBK编码的终端(例如" + std::string(suggested_locale) + ")",
                         "Liguang needs a UTF-8 or GBK terminal (for example " + std::string(suggested_locale) + ")")));
        input_.keep_typeahead(input_.take_typeahead() + typed);
    }
}

// Said before the game takes the screen, so that it stays readable after.
void TerminalConsole::tell_unknown_charset()
{
    const std::string locales(suggested_locales);
    write_text(
        in_words("本游戏需要UTF-8或GBK编码的终端;这个区域设置的字符集是" + locale_.name +
                     "。请把LANG设为本机有的UTF-8或GBK区域设置(locale -a列出),例如" + locales + "。游戏以UTF-8继续。\n",
                 "Liguang needs a UTF-8 or GBK terminal; this locale's character set is " + locale_.name +
                     ". Set LANG to a UTF-8 or GBK locale this machine has (locale -a lists them), for example " +
                     locales + ". The game goes on in UTF-8.\n"),
        Stream::errors);
}

void TerminalConsole::enter_terminal()
{
    have_original_mode_ = input_.from_terminal() && keep_original_mode();
    install_signal_handlers();
    if (screen_is_terminal_ && is_dumb_terminal()) check_terminal_answers();
    arm_restore(screen_is_terminal_, false);
    if (screen_is_terminal_) {
        std::string enter(sequences::enter_own_screen);
        enter += sequences::reset_colours;
        enter += sequences::cursor_home;
        enter += sequences::erase_screen;
        write_out(enter);
    }
    set_raw(true);
    size_ = window_size();
    if (input_.from_terminal() && screen_is_terminal_) {
        // The terminal answers in order: the symbol's width comes in before
        // the device attributes that end the keyboard question. One column
        // moved: the terminal draws such symbols narrow, and the writer pads
        // them; two: it draws them wide itself.
        const bool ask_symbol = writer_.charset() == Charset::utf8;
        if (ask_symbol) queries_.ask_symbol_width();
        ask_keyboard_protocol();
        if (ask_symbol && queries_.symbol_drawn_wide()) writer_.pad_narrow_symbols(false);
    }
}

// With TERM dumb or unset the game may not be able to draw: it goes on only
// when the terminal answers the device-attributes question, as every
// terminal with colours and cursor movement does.
void TerminalConsole::check_terminal_answers()
{
    const char* term = std::getenv("TERM");
    const std::string named = term ? term : "";
    note(in_words(
        "本游戏需要能显示颜色、移动光标的终端;TERM " + (term ? "是 " + named : std::string("没有设置")) + "。\n",
        "Liguang needs a terminal with colours and cursor movement; TERM is " +
            (term ? named : std::string("not set")) + ".\n"));
    if (input_.from_terminal()) {
        arm_restore(false, false);
        set_raw(true);
        if (queries_.answers_attributes()) return;
    }
    restore_terminal();
    note(in_words("终端没有像能显示游戏的终端那样回答。请设置TERM,例如TERM=xterm-256color。\n",
                  "The terminal did not answer as one that can show the game. Set TERM, for example "
                  "TERM=xterm-256color.\n"));
    std::exit(1);
}

// True key state needs the releases of every key, letters included: the
// terminal must take both flags, or the game stays with presses alone.
void TerminalConsole::ask_keyboard_protocol()
{
    if (!queries_.speaks_keyboard_protocol()) return;
    keyboard_flags_pushed_ = true;
    push_keyboard_flags();
    if (queries_.speaks_keyboard_protocol() && (input_.answers().keyboard_flags & true_state_flags) == true_state_flags) {
        input_.keys().use_true_state(true);
        return;
    }
    pop_keyboard_flags();
    keyboard_flags_pushed_ = false;
}

// The restore pops the flags exactly while they are pushed. Between a pop
// and a push the releases come in the legacy encoding, which cannot tell
// them: what was held is held no longer.
void TerminalConsole::push_keyboard_flags()
{
    write_and_arm(sequences::push_keyboard_flags, screen_is_terminal_, true);
    input_.keys().forget_held();
}

void TerminalConsole::pop_keyboard_flags()
{
    write_and_arm(sequences::pop_keyboard_flags, screen_is_terminal_, false);
    input_.keys().forget_held();
}

// Continued after a stop (or a stop the kernel dropped): the terminal is
// taken again as the game had it, and the last frame is drawn in full.
void TerminalConsole::resume()
{
    if (terminal_given_back()) {
        arm_restore(screen_is_terminal_, false);
        if (screen_is_terminal_) write_out(sequences::enter_own_screen);
        if (keyboard_flags_pushed_ && !typing_) push_keyboard_flags();
    }
    set_raw(!typing_);
    size_ = window_size();
    writer_.repaint();
    flush();
}

void TerminalConsole::write_out(std::string_view bytes)
{
    if (!write_all(STDOUT_FILENO, bytes.data(), bytes.size())) lost_terminal();
}

// A write that fails (a pipe closed by its reader, a line hung up) ends the
// game: nothing more can be shown.
void TerminalConsole::lost_terminal()
{
    stop_download();
    restore_terminal();
    std::exit(1);
}

void TerminalConsole::set_raw(bool raw)
{
    if (!have_original_mode_) return;
    termios mode = original_mode();
    if (raw) {
        mode.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | ISIG | IEXTEN));
        if (!watching_) keep_ctrl_c_signal(mode);
        mode.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
        mode.c_oflag &= static_cast<tcflag_t>(~OPOST);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
    } else {
        // Typing an answer: the line is edited and echoed by the terminal.
        mode.c_lflag |= ECHO | ICANON | ISIG;
        mode.c_iflag |= ICRNL;
        mode.c_oflag |= OPOST;
        turn_off_terminal_keys(mode);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

WindowSize TerminalConsole::window_size() const
{
    winsize size{};
    for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) return {size.ws_row, size.ws_col};
    }
    return {};
}

void TerminalConsole::flush()
{
    const std::string frame = writer_.frame(size_);
    // One write for the whole frame; the loop only goes on if the terminal
    // took part of it.
    write_out(frame);
}

// While the window is too small for the screen, the player sees only the
// notice: the game holds until the screen is shown again, its clock stands
// still meanwhile, and what was pressed on the screen the player could not
// see is dropped.
void TerminalConsole::hold_while_too_small()
{
    if (watching_ || !writer_.showing_size_notice()) return;
    const std::int64_t start = monotonic_ms();
    while (writer_.showing_size_notice()) input_.pump(-1, input_.from_terminal());
    input_.keys().drop_presses();
    held_ms_ += monotonic_ms() - start;
}

void TerminalConsole::woken()
{
    const Wakes wakes = take_wakes();
    if (wakes.child) reap_children();
    if (wakes.continued) resume();
    follow_window(wakes.window);
}

// A window that changed size, even one changed and back before the game
// looked, is drawn again: the terminal may have cut or moved what it showed.
void TerminalConsole::follow_window(bool changed)
{
    const WindowSize now = window_size();
    const bool same_size = now == size_;
    if (same_size && !changed) return;
    size_ = now;
    // While an answer is typed the screen holds what the terminal echoed,
    // which the game cannot draw again: the new size waits for the answer.
    if (typing_) return;
    // A new size the writer sees by itself; a size changed and back it
    // cannot tell.
    if (same_size) writer_.repaint();
    flush();
}

KeyState::Press TerminalConsole::next_press()
{
    flush();
    // What came while the frame was written is read first: a Ctrl+C behind
    // queued presses ends the game now, not after them.
    input_.drain();
    input_.keys().begin_wait();
    for (;;) {
        hold_while_too_small();
        if (auto press = input_.keys().end_wait()) return *press;
        input_.wait_for_keys();
    }
}

void TerminalConsole::watch()
{
    watching_ = true;
    input_.watch();
    set_raw(true);
}

int TerminalConsole::next_watch_key(int timeout_ms)
{
    flush();
    const std::int64_t deadline = monotonic_ms() + timeout_ms;
    for (;;) {
        while (auto press = input_.keys().end_wait()) {
            if (const int key = watch_key(*press)) return key;
        }
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) return 0;
        input_.wait_for_keys(static_cast<int>(left));
    }
}

void TerminalConsole::wait_key()
{
    reap_children();
    next_press();
}

bool TerminalConsole::key_down(int vk)
{
    input_.drain();
    return input_.keys().down(vk);
}

bool TerminalConsole::poll_skip()
{
    input_.drain();
    return input_.keys().take_skip();
}

void TerminalConsole::sleep_ms(int ms)
{
    flush();
    // On the game's clock: no time of the game passes under the notice.
    const std::int64_t deadline = now_ms() + ms;
    for (;;) {
        hold_while_too_small();
        const std::int64_t left = deadline - now_ms();
        if (left <= 0) return;
        // Keys that arrive meanwhile are taken in (Ctrl+C ends the game at
        // once, releases are seen); those from a file wait for the next wait.
        input_.pump(static_cast<int>(left), input_.from_terminal());
    }
}

void TerminalConsole::message_box(std::string_view caption, std::string_view text) { show_box(caption, text); }

// The box until Enter, Space or Esc closes it; what the other presses typed.
std::string TerminalConsole::show_box(std::string_view caption, std::string_view text)
{
    flush();
    writer_.box(caption, text);
    std::string typed;
    for (;;) {
        const KeyState::Press press = next_press();
        if (press.vk == vk_enter || press.vk == vk_space || press.vk == vk_escape) break;
        if (typed.size() < typed_read_limit) typed += press.bytes;
    }
    writer_.redraw();
    flush();
    return typed;
}

std::string TerminalConsole::read_line()
{
    writer_.place_cursor();
    flush();
    hold_while_too_small();
    if (!input_.from_terminal()) return input_.read_line_from_file(typed_read_limit);
    queries_.wait_for_owed_answer();
    // What was typed before the question (while the game asked the terminal,
    // or with presses no wait took) counts as typed at it, as in a cooked
    // terminal; it is shown as the terminal would have echoed it.
    std::string ahead = edited(input_.take_typeahead() + input_.keys().take_typed());
    std::string typed = first_answer(ahead, ahead.size());
    input_.keep_typeahead(ahead);
    if (!typed.empty()) {
        std::string shown = typed;
        if (shown.back() == '\n') shown.replace(shown.size() - 1, 1, "\r\n");
        write_out(shown);
        writer_.echoed(typed);
    }
    if (typed.empty() || typed.back() != '\n') typed += read_typed_line();
    std::string answer = first_answer(typed, typed_read_limit);
    input_.keep_typeahead(typed);
    return answer;
}

// A line typed in cooked mode, edited and echoed by the terminal; empty at
// the end of input.
std::string TerminalConsole::read_typed_line()
{
    if (keyboard_flags_pushed_) pop_keyboard_flags();
    typing_ = true;
    set_raw(false);
    std::string typed = read_cooked_line(
        STDIN_FILENO, [this] { woken(); }, [this](std::string_view echo) { writer_.echoed(echo); });
    set_raw(true);
    typing_ = false;
    if (keyboard_flags_pushed_) push_keyboard_flags();
    // A window that changed meanwhile is drawn for now.
    if (window_size() != size_) follow_window(true);
    return typed;
}

std::string TerminalConsole::fetch(const std::string& url)
{
    flush();
    const int file = private_file();
    if (file < 0) return std::string();
    std::string got;
    const pid_t child = start_download(url, file);
    if (child >= 0 && wait_for_download(child, file)) got = start_of(file, fetch_read_limit);
    close(file);
    return got;
}

// Waits for curl, watching the terminal: Ctrl+C ends the game at once. A
// download that takes too long, grows too large or ends with an error (an
// error page of the host, a cut connection) is no answer: false.
bool TerminalConsole::wait_for_download(pid_t child, int file)
{
    download_ = child;
    const std::int64_t deadline = monotonic_ms() + fetch_limit_ms;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
        if (monotonic_ms() > deadline || size_of(file) > fetch_max_bytes) {
            stop_download();
            return false;
        }
        input_.pump(20, input_.from_terminal());
    }
    download_ = -1;
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TerminalConsole::stop_download()
{
    if (download_ < 0) return;
    kill(download_, SIGKILL);
    while (waitpid(download_, nullptr, 0) < 0 && errno == EINTR) {
    }
    download_ = -1;
}

bool TerminalConsole::open_url(const std::string& url)
{
    if (!has_display()) return false;
    const pid_t child = start_opener(url);
    if (child < 0) return false;
    const OpenerEnd end = watch_opener(child, opener_grace_ms);
    if (end == OpenerEnd::still_running) children_.push_back(child);
    return end != OpenerEnd::failed;
}

// The openers that outlived their first look, gathered once they end.
void TerminalConsole::reap_children()
{
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void TerminalConsole::end(int status)
{
    if (before_end) before_end(status);
    stop_download();
    flush();
    restore_terminal();
    // A game that ends on an error leaves its last screen readable.
    if (status != 0 && screen_is_terminal_) {
        const std::string last = writer_.since_clear() + std::string(sequences::reset_colours) + "\r\n";
        write_all(STDOUT_FILENO, last.data(), last.size());
    }
    std::exit(status);
}

void TerminalConsole::interrupted()
{
    stop_download();
    end_as_interrupted();
}

}  // namespace

std::unique_ptr<Console> open_native_console() { return std::make_unique<TerminalConsole>(); }

namespace {

// The keys of the terminal console that shows the replay, which it owns.
class TerminalWatchKeys : public WatchKeys {
public:
    explicit TerminalWatchKeys(TerminalConsole& terminal) : terminal_(terminal) { terminal_.watch(); }
    int next(int timeout_ms) override { return terminal_.next_watch_key(timeout_ms); }

private:
    TerminalConsole& terminal_;
};

}  // namespace

std::unique_ptr<WatchKeys> open_watch_keys(Console& native)
{
    auto* terminal = dynamic_cast<TerminalConsole*>(&native);
    if (!terminal) return nullptr;
    return std::make_unique<TerminalWatchKeys>(*terminal);
}

}  // namespace liguang::platform
