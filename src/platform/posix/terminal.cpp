// The game's console on a POSIX terminal: raw keys, the alternate screen,
// colours, a frame per write, and the terminal given back as it was found on
// every way out.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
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
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/ansi/keys.h"
#include "platform/ansi/screen_writer.h"
#include "platform/posix/process.h"
#include "platform/posix/restore.h"

namespace liguang::platform {
namespace {

constexpr int escape_timeout_ms = 50;
// Long enough for a terminal at the far end of a slow link. Terminals answer
// the device-attributes question that follows the keyboard one, so only a
// terminal that answers nothing at all waits this long.
constexpr int keyboard_query_timeout_ms = 1000;
// What is read from input that is not a terminal, at a time.
constexpr size_t input_block = 4096;
// The most bytes typed before the first question that are kept for its answer.
constexpr size_t typeahead_limit = 4096;
// How long an opener has to fail before the game takes the page as opened.
constexpr int opener_grace_ms = 1500;
// Disambiguated keys, event types (press, repeat, release) and every key as
// an escape code, so that letters report their releases too.
constexpr std::string_view push_keyboard_flags_bytes = "\x1b[>11u";
constexpr int true_state_flags = 2 | 8;
constexpr std::string_view pop_keyboard_flags_bytes = "\x1b[<u";

Charset charset_of_locale(std::string& name)
{
    std::setlocale(LC_ALL, "");
    name = nl_langinfo(CODESET);
    if (name == "GBK" || name == "GB18030" || name == "GB2312") return Charset::gbk;
    return Charset::utf8;
}

std::int64_t monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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

void note(const std::string& text) { write_all(STDERR_FILENO, text.data(), text.size()); }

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

// Bytes typed in raw mode, edited as a cooked terminal would: Backspace
// takes back a character, Enter ends a line, other control bytes and escape
// sequences are dropped.
std::string edited(std::string_view raw)
{
    std::string kept;
    for (char c : without_escape_sequences(raw)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x7F || byte == 0x08) {
            while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
            if (!kept.empty()) kept.pop_back();
        } else if (byte == '\r' || byte == '\n') {
            kept += '\n';
        } else if (byte >= 0x20 || byte == '\t') {
            kept += c;
        }
    }
    return kept;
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

// The typed answers: each line is read from the terminal in cooked mode,
// with echo, when the game asks for more.
class TypedInput : public std::streambuf {
public:
    explicit TypedInput(std::function<ssize_t(char*, size_t)> source) : source_(std::move(source)) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ssize_t got = source_(buffer_, sizeof buffer_);
        if (got <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::function<ssize_t(char*, size_t)> source_;
    char buffer_[512];
};

class TerminalConsole : public Console {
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
    std::int64_t now_ms() override { return monotonic_ms(); }
    void message_box(std::string_view caption, std::string_view text) override;
    void show_cursor(bool visible) override
    {
        cursor_visible_ = visible;
        writer_.cursor(visible);
    }
    std::istream& input() override { return typed_; }
    std::string fetch(const std::string& url) override;
    bool open_url(const std::string& url) override;
    int roll(int sides) override;
    [[noreturn]] void end(int status) override;

private:
    enum class Pumped { input, nothing };

    void enter_terminal();
    void ask_terminal(std::string_view question);
    bool query_keyboard();
    void ask_keyboard_protocol();
    void check_terminal_answers();
    void push_keyboard_flags();
    void pop_keyboard_flags();
    void resume();
    void write_out(std::string_view bytes);
    [[noreturn]] void lost_terminal();
    void ask_symbol_width();
    void use_symbol_width();
    void flush();
    std::int64_t hold_while_too_small();
    WindowSize window_size() const;
    void check_window();
    Pumped pump(int timeout_ms, bool read_keys);
    void drain();
    KeyState::Press next_press();
    void handle(const std::vector<KeyEvent>& events);
    void take_cursor_report(const KeyEvent& report);
    ssize_t read_typed(char* buffer, size_t size);
    ssize_t read_typed_from_file(char* buffer, size_t size);
    std::string read_typed_line();
    bool fill_input();
    bool wait_for_download(pid_t child, int file);
    void set_raw(bool raw);
    void reap_children();
    void stop_download();
    [[noreturn]] void interrupt();

    std::string charset_name_;
    ScreenWriter writer_;
    KeyDecoder decoder_;
    KeyState keys_;
    TypedInput typed_buffer_;
    std::istream typed_;
    bool keys_from_terminal_;
    bool screen_is_terminal_;
    bool have_original_mode_ = false;
    bool keyboard_flags_pushed_ = false;
    bool keyboard_protocol_answered_ = false;
    int keyboard_flags_ = 0;
    bool attributes_answered_ = false;
    // An answer is being typed: the terminal is in cooked mode and shows it.
    bool typing_ = false;
    bool cursor_visible_ = true;
    // Asking the terminal at start-up: what the player types meanwhile goes
    // to the first typed answer.
    bool asking_ = false;
    std::string typeahead_;
    // Input that is not a terminal, read in blocks: bytes not yet taken.
    std::string pending_input_;
    bool symbol_width_asked_ = false;
    int symbol_end_col_ = 0;  // where the cursor stood after the symbol; 0: no answer
    WindowSize size_;
    std::vector<pid_t> children_;
    pid_t download_ = -1;
    std::minstd_rand dice_{static_cast<std::minstd_rand::result_type>(std::time(nullptr))};
};

TerminalConsole::TerminalConsole()
    : writer_(charset_of_locale(charset_name_)),
      typed_buffer_([this](char* buffer, size_t size) { return read_typed(buffer, size); }),
      typed_(&typed_buffer_),
      keys_from_terminal_(isatty(STDIN_FILENO) == 1),
      screen_is_terminal_(isatty(STDOUT_FILENO) == 1)
{
    if (keys_from_terminal_) wait_for_foreground();
    const bool charset_known = charset_name_ == "UTF-8" || writer_.charset() == Charset::gbk;
    if (!charset_known) {
        std::string note = "Liguang needs a UTF-8 or GBK terminal; this locale's character set is " +
                           charset_name_ + ". Set LANG, for example LANG=C.UTF-8. The game goes on in UTF-8.\n";
        write_all(STDERR_FILENO, note.data(), note.size());
    }
    enter_terminal();
    if (!charset_known && keys_from_terminal_)
        message_box(utf8_to_gbk("字符集不受支持"), utf8_to_gbk("本游戏需要UTF-8或GBK编码的终端(例如LANG=C.UTF-8)"));
}

void TerminalConsole::enter_terminal()
{
    have_original_mode_ = keys_from_terminal_ && keep_original_mode();
    install_signal_handlers();
    if (screen_is_terminal_ && is_dumb_terminal()) check_terminal_answers();
    arm_restore(screen_is_terminal_, false);
    if (screen_is_terminal_) write_out("\x1b[?1049h\x1b[0m\x1b[H\x1b[2J");
    set_raw(true);
    size_ = window_size();
    if (keys_from_terminal_ && screen_is_terminal_) {
        // The terminal answers in order: the symbol's width comes in before
        // the device attributes that end the keyboard question.
        ask_symbol_width();
        ask_keyboard_protocol();
        use_symbol_width();
    }
}

// Draws one symbol that the console shows two columns wide ("◎") at the
// start of the line, and asks where the cursor went.
void TerminalConsole::ask_symbol_width()
{
    if (writer_.charset() != Charset::utf8) return;
    const char probe[] = "\r\xe2\x97\x8e\x1b[6n";
    write_all(STDOUT_FILENO, probe, sizeof probe - 1);
    symbol_width_asked_ = true;
}

// One column moved: the terminal draws such symbols narrow, and the writer
// pads them; two: it draws them wide itself. No answer keeps the padding.
void TerminalConsole::use_symbol_width()
{
    if (!symbol_width_asked_) return;
    symbol_width_asked_ = false;
    const char erase[] = "\r\x1b[2K";
    write_all(STDOUT_FILENO, erase, sizeof erase - 1);
    if (symbol_end_col_ == 3) writer_.pad_narrow_symbols(false);
}

// With TERM dumb or unset the game may not be able to draw: it goes on only
// when the terminal answers the device-attributes question, as every
// terminal with colours and cursor movement does.
void TerminalConsole::check_terminal_answers()
{
    note("Liguang needs a terminal with colours and cursor movement; TERM is " +
         std::string(std::getenv("TERM") ? std::getenv("TERM") : "not set") + ".\n");
    if (keys_from_terminal_) {
        arm_restore(false, false);
        set_raw(true);
        ask_terminal("\x1b[c");
        if (attributes_answered_) return;
    }
    restore_terminal();
    note("The terminal did not answer as one that can show the game. Set TERM, for example TERM=xterm-256color.\n");
    std::exit(1);
}

// Writes a question and takes in what comes until the terminal answers its
// device-attributes part, or the time is up.
void TerminalConsole::ask_terminal(std::string_view question)
{
    keyboard_protocol_answered_ = attributes_answered_ = false;
    asking_ = true;
    write_out(question);
    const std::int64_t deadline = monotonic_ms() + keyboard_query_timeout_ms;
    while (!attributes_answered_) {
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) break;
        pump(static_cast<int>(left), true);
    }
    asking_ = false;
}

// Terminals that speak the kitty keyboard protocol answer "CSI ? flags u";
// every terminal answers the device-attributes query that follows it.
bool TerminalConsole::query_keyboard()
{
    ask_terminal("\x1b[?u\x1b[c");
    return keyboard_protocol_answered_;
}

// True key state needs the releases of every key, letters included: the
// terminal must take both flags, or the game stays with presses alone.
void TerminalConsole::ask_keyboard_protocol()
{
    if (!query_keyboard()) return;
    keyboard_flags_pushed_ = true;
    push_keyboard_flags();
    if (query_keyboard() && (keyboard_flags_ & true_state_flags) == true_state_flags) {
        keys_.use_true_state(true);
        return;
    }
    pop_keyboard_flags();
    keyboard_flags_pushed_ = false;
}

// The restore pops the flags exactly while they are pushed.
void TerminalConsole::push_keyboard_flags() { write_and_arm(push_keyboard_flags_bytes, screen_is_terminal_, true); }
void TerminalConsole::pop_keyboard_flags() { write_and_arm(pop_keyboard_flags_bytes, screen_is_terminal_, false); }

// Continued after a stop: the terminal is taken again as the game had it,
// and the last frame is drawn in full.
void TerminalConsole::resume()
{
    if (terminal_given_back()) {
        arm_restore(screen_is_terminal_, false);
        if (screen_is_terminal_) write_out("\x1b[?1049h");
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
        mode.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
        mode.c_oflag &= static_cast<tcflag_t>(~OPOST);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
    } else {
        // Typing an answer: the line is edited and echoed by the terminal;
        // Ctrl+C still ends the game, Ctrl+Z suspends nothing.
        mode.c_lflag |= ECHO | ICANON | ISIG;
        mode.c_iflag |= ICRNL;
        mode.c_oflag |= OPOST;
        mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

WindowSize TerminalConsole::window_size() const
{
    winsize size{};
    for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            return {size.ws_row, size.ws_col};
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
// notice: the game holds until the screen is shown again, and what was
// pressed on the screen the player could not see is dropped.
// Returns how long it held.
std::int64_t TerminalConsole::hold_while_too_small()
{
    if (!writer_.showing_size_notice()) return 0;
    const std::int64_t start = monotonic_ms();
    while (writer_.showing_size_notice()) pump(-1, keys_from_terminal_);
    keys_.drop_presses();
    return monotonic_ms() - start;
}

void TerminalConsole::check_window()
{
    char drained[64];
    while (::read(window_change_fd(), drained, sizeof drained) > 0) {
    }
    reap_children();
    if (take_continued()) resume();
    const WindowSize now = window_size();
    if (now == size_) return;
    size_ = now;
    // While an answer is typed the screen holds what the terminal echoed,
    // which the game cannot draw again: the new size waits for the answer.
    if (!typing_) flush();
}

TerminalConsole::Pumped TerminalConsole::pump(int timeout_ms, bool read_keys)
{
    pollfd watched[2] = {{window_change_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int count = poll(watched, read_keys ? 2 : 1, timeout_ms);
    if (count < 0) {
        if (errno == EINTR) check_window();
        return Pumped::nothing;
    }
    if (count == 0) return Pumped::nothing;
    if (watched[0].revents & POLLIN) check_window();
    if (read_keys && watched[1].revents != 0) {
        if (!keys_from_terminal_) {
            // Keys that are not from a terminal are taken one byte at a
            // time, so the answers typed between them stay for the game's
            // reads.
            if (pending_input_.empty() && !fill_input()) end(0);
            if (!pending_input_.empty()) {
                handle(decoder_.feed(std::string_view(pending_input_).substr(0, 1)));
                pending_input_.erase(0, 1);
            }
            return Pumped::input;
        }
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) end(0);
        if (got > 0) {
            const std::string_view taken(bytes, static_cast<size_t>(got));
            if (asking_ && typeahead_.size() + taken.size() <= typeahead_limit) typeahead_ += taken;
            handle(decoder_.feed(taken));
        }
    }
    return Pumped::input;
}

// Reads the next block of input that is not a terminal; false at its end.
bool TerminalConsole::fill_input()
{
    char block[input_block];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        pending_input_.append(block, static_cast<size_t>(got));
        return true;
    }
}

// Takes in what the terminal sent since the last look, without waiting.
void TerminalConsole::drain()
{
    if (!keys_from_terminal_) return;
    while (pump(0, true) == Pumped::input) {
    }
}

void TerminalConsole::handle(const std::vector<KeyEvent>& events)
{
    for (const KeyEvent& event : events) {
        if (event.type == KeyEvent::flags_report) {
            keyboard_protocol_answered_ = true;
            keyboard_flags_ = event.flags;
        }
        if (event.type == KeyEvent::attributes_report) attributes_answered_ = true;
        if (event.type == KeyEvent::cursor_report) {
            take_cursor_report(event);
            continue;
        }
        if (event.type == KeyEvent::press && event.ctrl && event.vk == 'C') interrupt();
        // Typed before the first question: the bytes wait for its answer.
        if (!asking_) keys_.take(event);
    }
}

// The answer to the symbol's question; asked nothing, the same bytes are a
// key no test knows (Shift+F3 on some terminals).
void TerminalConsole::take_cursor_report(const KeyEvent& report)
{
    if (symbol_width_asked_ && symbol_end_col_ == 0) {
        symbol_end_col_ = report.col;
        return;
    }
    keys_.take(KeyEvent{});
}

KeyState::Press TerminalConsole::next_press()
{
    flush();
    keys_.begin_wait();
    for (;;) {
        hold_while_too_small();
        if (auto press = keys_.end_wait()) return *press;
        const bool sequence_open = decoder_.pending();
        if (pump(sequence_open ? escape_timeout_ms : -1, true) == Pumped::nothing && sequence_open)
            handle(decoder_.flush());
    }
}

void TerminalConsole::wait_key()
{
    reap_children();
    next_press();
}

bool TerminalConsole::key_down(int vk)
{
    drain();
    return keys_.down(vk);
}

bool TerminalConsole::poll_skip()
{
    drain();
    return keys_.take_skip();
}

void TerminalConsole::sleep_ms(int ms)
{
    flush();
    std::int64_t deadline = monotonic_ms() + ms;
    for (;;) {
        // No time of the game passes under the notice.
        deadline += hold_while_too_small();
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) return;
        // Keys that arrive meanwhile are taken in (Ctrl+C ends the game at
        // once, releases are seen); those from a file wait for the next wait.
        pump(static_cast<int>(left), keys_from_terminal_);
    }
}

void TerminalConsole::message_box(std::string_view caption, std::string_view text)
{
    flush();
    writer_.box(caption, text, size_);
    for (;;) {
        const int vk = next_press().vk;
        if (vk == vk_enter || vk == vk_space || vk == vk_escape) break;
    }
    writer_.redraw();
    flush();
}

ssize_t TerminalConsole::read_typed(char* buffer, size_t size)
{
    writer_.place_cursor();
    flush();
    hold_while_too_small();
    if (!keys_from_terminal_) return read_typed_from_file(buffer, size);
    // What was typed before the first question counts as typed at it, as in
    // a cooked terminal; it is shown as the terminal would have echoed it.
    std::string typed = edited(typeahead_);
    typeahead_.clear();
    const size_t line_end = typed.find('\n');
    if (line_end != std::string::npos) {
        typeahead_ = typed.substr(line_end + 1);
        typed.resize(line_end + 1);
    }
    if (!typed.empty()) {
        std::string shown = typed;
        if (shown.back() == '\n') shown.replace(shown.size() - 1, 1, "\r\n");
        write_out(shown);
        writer_.echoed(typed);
    }
    if (typed.empty() || typed.back() != '\n') typed += read_typed_line();
    if (typed.size() > size) {
        typeahead_ = typed.substr(size) + typeahead_;
        typed.resize(size);
    }
    typed.copy(buffer, typed.size());
    return static_cast<ssize_t>(typed.size());
}

// One line of input that is not a terminal, from the blocks read so far.
ssize_t TerminalConsole::read_typed_from_file(char* buffer, size_t size)
{
    if (pending_input_.empty() && !fill_input()) return 0;
    const size_t line_end = pending_input_.find('\n');
    const size_t taken = std::min(size, line_end == std::string::npos ? pending_input_.size() : line_end + 1);
    pending_input_.copy(buffer, taken);
    pending_input_.erase(0, taken);
    return static_cast<ssize_t>(taken);
}

// A line typed in cooked mode, edited and echoed by the terminal; empty at
// the end of input.
std::string TerminalConsole::read_typed_line()
{
    if (keyboard_flags_pushed_) pop_keyboard_flags();
    typing_ = true;
    set_raw(false);
    char bytes[512];
    std::string typed;
    // A read that held nothing but escape sequences was no answer: read on.
    while (typed.empty()) {
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) {
            check_window();
            continue;
        }
        if (got <= 0) break;
        writer_.echoed(std::string_view(bytes, static_cast<size_t>(got)));
        typed = without_escape_sequences(std::string_view(bytes, static_cast<size_t>(got)));
    }
    set_raw(true);
    typing_ = false;
    if (keyboard_flags_pushed_) push_keyboard_flags();
    // A window that changed meanwhile is drawn for now.
    if (window_size() != size_) check_window();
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
// download that takes too long or grows too large is ended: false, it counts
// as no answer.
bool TerminalConsole::wait_for_download(pid_t child, int file)
{
    download_ = child;
    const std::int64_t deadline = monotonic_ms() + fetch_limit_ms;
    while (waitpid(child, nullptr, WNOHANG) == 0) {
        if (monotonic_ms() > deadline || size_of(file) > fetch_max_bytes) {
            stop_download();
            return false;
        }
        pump(20, keys_from_terminal_);
    }
    download_ = -1;
    return true;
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

int TerminalConsole::roll(int sides) { return std::uniform_int_distribution<int>(1, sides)(dice_); }

void TerminalConsole::reap_children()
{
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void TerminalConsole::end(int status)
{
    stop_download();
    flush();
    restore_terminal();
    // A game that ends on an error leaves its last screen readable.
    if (status != 0 && screen_is_terminal_) {
        const std::string last = writer_.since_clear() + "\x1b[0m\r\n";
        write_all(STDOUT_FILENO, last.data(), last.size());
    }
    std::exit(status);
}

void TerminalConsole::interrupt()
{
    stop_download();
    restore_terminal();
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::_Exit(130);
}

}  // namespace

std::unique_ptr<Console> open_native_console() { return std::make_unique<TerminalConsole>(); }

}  // namespace liguang::platform
