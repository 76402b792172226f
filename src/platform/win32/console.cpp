// The Windows console: GBK shown through UTF-16 on any code page, colours
// and cursor through the console API, key states from the keyboard. While
// the game runs, the console takes none of its keys for itself, shows the
// standard colours and the game's title, and is never smaller than the game
// needs; the player's console comes back however the game ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/dice.h"
#include "platform/size_notice.h"
#include "platform/wide_characters.h"
#include "platform/win32/closing_wait.h"
#include "platform/win32/input_mode.h"
#include "platform/win32/palette.h"
#include "platform/win32/player_console.h"
#include "platform/win32/process.h"
#include "platform/win32/screen_log.h"
#include "platform/win32/typed_answers.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_size.h"
#include "platform/win32/windows_console.h"

namespace liguang::platform {
namespace {

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

bool is_down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Keys that, pressed alone, do not end a wait.
bool is_modifier(WORD vk)
{
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
    }
}

bool is_key_press(const INPUT_RECORD& record)
{
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
           !is_modifier(record.Event.KeyEvent.wVirtualKeyCode);
}

bool is_ctrl_chord(const INPUT_RECORD& record, WORD letter)
{
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    return record.EventType == KEY_EVENT && key.wVirtualKeyCode == letter &&
           (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
}

bool is_ctrl_z(const INPUT_RECORD& record) { return is_ctrl_chord(record, 'Z'); }

// With processed input off, Ctrl+C reaches the game as a key.
bool is_ctrl_c(const INPUT_RECORD& record) { return record.Event.KeyEvent.bKeyDown && is_ctrl_chord(record, 'C'); }

// What the console waiting for the game holds, left in place.
std::vector<INPUT_RECORD> queued_records(HANDLE in)
{
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(in, &count) || count == 0) return {};
    std::vector<INPUT_RECORD> records(count);
    if (!PeekConsoleInputW(in, records.data(), count, &count)) count = 0;
    records.resize(count);
    return records;
}

// Empties the whole buffer in this attribute and homes the cursor.
void blank(HANDLE out, WORD attr)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(out, L' ', cells, home, &done);
    FillConsoleOutputAttribute(out, attr, cells, home, &done);
    SetConsoleCursorPosition(out, home);
}

void write_wide(HANDLE out, const std::wstring& text)
{
    DWORD written = 0;
    if (!text.empty()) WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Said once, at the first key wait: a Chinese input method in Chinese mode
// takes the game's letters for itself.
const wchar_t* const input_method_hint = L"提示:请把中文输入法切换到英文模式,否则游戏收不到按键。";

// A byte of redirected input as the keys it stands for: letters by their
// upper-case code, digits by theirs, control bytes as Ctrl and a letter.
std::vector<int> keys_of_byte(unsigned char byte)
{
    if (byte >= 'a' && byte <= 'z') return {byte - 'a' + 'A'};
    if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return {byte};
    if (byte >= 1 && byte <= 26 && byte != '\b' && byte != '\t' && byte != '\n' && byte != '\r')
        return {vk_ctrl, byte - 1 + 'A'};
    return {};
}

// Makes the screen buffer and the window at least 80 x 32 where the
// console allows it, so the largest level fits. Windows Terminal is never
// asked: it does not support a resize from the program.
void enlarge(HANDLE out)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;
    const SMALL_RECT& shown = info.srWindow;
    const ConsoleLayout now{info.dwSize.X,
                            info.dwSize.Y,
                            {shown.Left, shown.Top, shown.Right - shown.Left + 1, shown.Bottom - shown.Top + 1}};
    const COORD largest = GetLargestConsoleWindowSize(out);
    const ConsoleLayout next = grown(now, largest.X, largest.Y);
    if (next == now) return;
    // The buffer grows first: a window may never be larger than its buffer.
    if (next.buffer_columns != now.buffer_columns || next.buffer_rows != now.buffer_rows)
        SetConsoleScreenBufferSize(
            out, COORD{static_cast<SHORT>(next.buffer_columns), static_cast<SHORT>(next.buffer_rows)});
    if (next.window == now.window) return;
    const Area& w = next.window;
    const SMALL_RECT window{static_cast<SHORT>(w.left), static_cast<SHORT>(w.top),
                            static_cast<SHORT>(w.left + w.width - 1), static_cast<SHORT>(w.top + w.height - 1)};
    SetConsoleWindowInfo(out, TRUE, &window);
}

// How many cells the console gives one character, written where the
// cursor stands; 0 when it cannot be told.
int cells_of(HANDLE out, wchar_t character)
{
    CONSOLE_SCREEN_BUFFER_INFO before, after;
    if (!GetConsoleScreenBufferInfo(out, &before)) return 0;
    DWORD done = 0;
    WriteConsoleW(out, &character, 1, &done, nullptr);
    const bool seen = GetConsoleScreenBufferInfo(out, &after) != 0;
    FillConsoleOutputCharacterW(out, L' ', 2, before.dwCursorPosition, &done);
    SetConsoleCursorPosition(out, before.dwCursorPosition);
    if (!seen || after.dwCursorPosition.Y != before.dwCursorPosition.Y) return 0;
    return after.dwCursorPosition.X - before.dwCursorPosition.X;
}

// Does the console give "◎" fewer cells than a Chinese character? So do
// Windows Terminal and the consoles of most code pages; the console of a
// Chinese code page gives both two, Wine both one.
bool symbols_drawn_narrow(HANDLE out)
{
    const int symbol = cells_of(out, 0x25CE);
    const int chinese = cells_of(out, 0x4E2D);
    return symbol > 0 && symbol < chinese;
}

// Text for a console that draws the symbols one column wide: each is
// followed by a space, so that it takes the two columns the game counts.
std::wstring padded(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 4);
    for (wchar_t c : text) {
        out += c;
        if (c >= 0x80 && !drawn_wide(static_cast<char32_t>(c))) out += L' ';
    }
    return out;
}

// The player's console as it was; the console's handler puts it back when
// the window is closed or Ctrl+C ends an answer being typed.
PlayerConsole player;

BOOL WINAPI on_console_close(DWORD)
{
    player.put_back();
    return FALSE;  // the default handler ends the program
}

// A fault that ends the program still gives the player's console back.
[[noreturn]] void on_terminate()
{
    player.put_back();
    std::abort();
}

class WindowsConsole final : public Console {
public:
    WindowsConsole(ConsoleProcesses processes, const ColourTables& tables)
        : out_(GetStdHandle(STD_OUTPUT_HANDLE)),
          in_(GetStdHandle(STD_INPUT_HANDLE)),
          out_is_console_(is_console(out_)),
          in_is_console_(is_console(in_)),
          processes_(std::move(processes))
    {
        player.save(in_, out_, tables);
        SetConsoleCtrlHandler(on_console_close, TRUE);
        std::set_terminate(on_terminate);
        if (out_is_console_) {
            // The game's own colours from the first clear on, whatever the
            // shell before it used.
            SetConsoleTextAttribute(out_, 7);
            tables.write(out_, standard_colours);
            SetConsoleTitleW(L"砾光迷阵记");
            if (!inside_windows_terminal()) enlarge(out_);
            pad_symbols_ = symbols_drawn_narrow(out_);
            screen_ = ScreenLog(!pad_symbols_);
        }
        if (player.has_input_mode()) {
            const DWORD keys = key_mode(player.input_mode());
            SetConsoleMode(in_, keys);
            answers_ = std::make_unique<TypedAnswers>(in_, keys, typed_mode(player.input_mode()));
        } else {
            // Redirected input is read byte by byte: in text mode the C
            // library would take a Ctrl+Z (0x1A) for the end of the input.
            _setmode(_fileno(stdin), _O_BINARY);
        }
    }

    ~WindowsConsole() override
    {
        player.put_back();
        SetConsoleCtrlHandler(on_console_close, FALSE);
    }

    void write(std::string_view gbk) override
    {
        DWORD written = 0;
        if (!out_is_console_) {
            WriteFile(out_, gbk.data(), static_cast<DWORD>(gbk.size()), &written, nullptr);
            return;
        }
        std::wstring wide = decoder_.decode(gbk);
        if (pad_symbols_) wide = padded(wide);
        screen_.add(attr_, wide);
        // Text that would run past the window is kept for later: the notice
        // shows instead, before the console scrolls the screen away.
        if (!screen_fits()) return show_notice();
        if (!notice_shown_) return write_wide(out_, wide);
        // A new screen that fits takes the notice's place.
        if (in_is_console_) drop_queued_keys();
        draw_again();
    }

    void set_attr(std::uint16_t attr) override
    {
        attr_ = attr;
        SetConsoleTextAttribute(out_, attr);
    }

    void clear() override
    {
        decoder_.reset();
        screen_.clear();
        clear_attr_ = attr_;
        if (!notice_shown_) blank(out_, attr_);
    }

    void wait_key() override
    {
        if (!in_is_console_) return wait_for_byte();
        hold_while_too_small();
        hint_input_method();
        for (;;) {
            INPUT_RECORD record;
            DWORD count = 0;
            if (!ReadConsoleInputW(in_, &record, 1, &count)) end(0);
            if (count != 1 || !is_key_press(record)) continue;
            if (is_ctrl_c(record)) interrupt();
            return;
        }
    }

    bool key_down(int vk) override
    {
        if (!in_is_console_) return std::find(byte_keys_.begin(), byte_keys_.end(), vk) != byte_keys_.end();
        return is_down(vk);
    }

    bool poll_skip() override
    {
        if (!in_is_console_) return false;
        end_on_queued_ctrl_c();
        const bool queued = take_queued_ctrl_z();
        return queued || (is_down(vk_ctrl) && is_down('Z'));
    }

    // Sleeps in short steps, so that a Ctrl+C pressed meanwhile ends the
    // game at once.
    void sleep_ms(int ms) override
    {
        ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(ms, 0));
        for (;;) {
            // No time of the game passes under the size notice.
            deadline += hold_while_too_small();
            if (in_is_console_) end_on_queued_ctrl_c();
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) return;
            Sleep(static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, ctrl_c_watch_ms)));
        }
    }

    std::int64_t now_ms() override { return static_cast<std::int64_t>(GetTickCount64()); }

    void message_box(std::string_view caption, std::string_view text) override
    {
        hold_while_too_small();
        std::wstring wide_caption = gbk_to_wide(caption);
        std::wstring wide_text = gbk_to_wide(text);
        MessageBoxW(GetConsoleWindow(), wide_text.c_str(), wide_caption.c_str(), MB_ICONERROR | MB_OK);
    }

    void show_cursor(bool visible) override
    {
        const CONSOLE_CURSOR_INFO cursor{1, visible ? TRUE : FALSE};
        SetConsoleCursorInfo(out_, &cursor);
    }

    // From a console the answers are read a line at a time with its echo;
    // redirected input is read as it comes.
    std::string read_line() override
    {
        hold_while_too_small();
        return answers_ ? answers_->read_line() : redirected_line();
    }

    std::string fetch(const std::string& url) override
    {
        return run_for_output(curl_arguments(widen(url, utf8_code_page)), fetch_limit_ms);
    }

    bool open_url(const std::string& url) override
    {
        std::wstring address = widen(url, utf8_code_page);
        // ShellExecuteW tells success by a value above 32.
        const auto result = ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }

    int roll(int sides) override { return dice_.roll(sides); }

    [[noreturn]] void end(int status) override
    {
        if (before_end) before_end(status);
        if (status == 1 && in_is_console_ && out_is_console_ && owns_console(processes_()))
            wait_before_closing(in_, out_);
        player.put_back();
        std::exit(status);
    }

private:
    // Ctrl+C ends the game as the console's own handling would have, with
    // the console put back first.
    [[noreturn]] void interrupt()
    {
        player.put_back();
        std::exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
    }

    void end_on_queued_ctrl_c()
    {
        const std::vector<INPUT_RECORD> records = queued_records(in_);
        if (std::any_of(records.begin(), records.end(), is_ctrl_c)) interrupt();
    }

    // Does what the screen drew since its clear fit the window?
    bool screen_fits()
    {
        int columns = 0, rows = 0;
        if (!window_of(out_, columns, rows)) return true;
        // Lines as wide as the window wrap: the rows are counted as it wraps.
        return screen_.needs().columns <= columns && screen_.reach(columns).rows <= rows;
    }

    // The size notice over the whole window, as the terminal edition words
    // it, for the window and the screen as they are now.
    void show_notice()
    {
        int columns = 0, rows = 0;
        if (!window_of(out_, columns, rows)) return;
        const Reach need = screen_.needs();
        if (notice_shown_ && columns == notice_columns_ && rows == notice_rows_ && need == notice_need_) return;
        blank(out_, 7);
        SetConsoleTextAttribute(out_, 7);
        std::string notice;
        for (const std::string& line : size_notice_lines(need.columns, need.rows, columns, rows))
            notice += (notice.empty() ? "" : "\n") + line;
        write_wide(out_, widen(notice, utf8_code_page));
        SetConsoleTextAttribute(out_, attr_);
        notice_shown_ = true;
        notice_columns_ = columns;
        notice_rows_ = rows;
        notice_need_ = need;
    }

    // While the window is too small for the screen (Windows Terminal, which
    // cannot be resized, or a console that refused to grow), the player sees
    // only the size notice: the game holds, and what was pressed meanwhile
    // is dropped. Once the window is large enough the screen is drawn as it
    // was. Returns how long it held.
    ULONGLONG hold_while_too_small()
    {
        if (!out_is_console_) return 0;
        if (!notice_shown_ && screen_fits()) return 0;
        const ULONGLONG start = GetTickCount64();
        while (!screen_fits()) {
            show_notice();
            if (in_is_console_) {
                WaitForSingleObject(in_, size_watch_ms);
                drop_queued_keys();
            } else {
                Sleep(size_watch_ms);
            }
        }
        if (in_is_console_) drop_queued_keys();
        draw_again();
        return GetTickCount64() - start;
    }

    // The screen as drawn since its clear, in place of the notice.
    void draw_again()
    {
        notice_shown_ = false;
        blank(out_, clear_attr_);
        for (const ScreenLog::Piece& piece : screen_.pieces()) {
            SetConsoleTextAttribute(out_, piece.attr);
            write_wide(out_, piece.text);
        }
        SetConsoleTextAttribute(out_, attr_);
    }

    void drop_queued_keys()
    {
        end_on_queued_ctrl_c();
        FlushConsoleInputBuffer(in_);
    }

    // The input method hint, on the window's last row, where no screen of
    // the game writes before its first key wait; the cursor stays.
    void hint_input_method()
    {
        if (hinted_ || !out_is_console_) return;
        hinted_ = true;
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(out_, &info)) return;
        const std::wstring hint = input_method_hint;
        const COORD at{info.srWindow.Left, info.srWindow.Bottom};
        DWORD done = 0;
        WriteConsoleOutputCharacterW(out_, hint.data(), static_cast<DWORD>(hint.size()), at, &done);
    }

    // Redirected input: the bytes up to and with the next line end.
    static std::string redirected_line()
    {
        std::string line;
        while (line.size() < typed_read_limit) {
            const int byte = std::fgetc(stdin);
            if (byte == EOF) break;
            line += static_cast<char>(byte);
            if (byte == '\n') break;
        }
        return line;
    }

    // Redirected input: each byte is one key press; its keys stay down
    // until the next wait. The end of the input ends the game.
    void wait_for_byte()
    {
        const int byte = std::fgetc(stdin);
        if (byte == EOF) end(0);
        byte_keys_ = keys_of_byte(static_cast<unsigned char>(byte));
    }

    // A Ctrl+Z pressed during a narration and still waiting in the input
    // is taken out, so that it ends no later wait.
    bool take_queued_ctrl_z()
    {
        DWORD count = 0;
        if (!GetNumberOfConsoleInputEvents(in_, &count) || count == 0) return false;
        std::vector<INPUT_RECORD> records(count);
        PeekConsoleInputW(in_, records.data(), count, &count);
        records.resize(count);
        if (std::none_of(records.begin(), records.end(), is_ctrl_z)) return false;
        ReadConsoleInputW(in_, records.data(), count, &count);
        records.resize(count);
        records.erase(std::remove_if(records.begin(), records.end(), is_ctrl_z), records.end());
        DWORD written = 0;
        if (!records.empty()) WriteConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &written);
        return true;
    }

    static constexpr DWORD ctrl_c_watch_ms = 50;
    static constexpr DWORD size_watch_ms = 200;

    HANDLE out_;
    HANDLE in_;
    bool out_is_console_;
    bool in_is_console_;
    ConsoleProcesses processes_;
    std::unique_ptr<TypedAnswers> answers_;
    bool hinted_ = false;
    ScreenLog screen_;
    WORD attr_ = 7;
    WORD clear_attr_ = 7;
    bool notice_shown_ = false;
    int notice_columns_ = 0;
    int notice_rows_ = 0;
    Reach notice_need_;
    bool pad_symbols_ = false;
    GbkDecoder decoder_;
    std::vector<int> byte_keys_;
    Dice dice_;
};

}  // namespace

std::unique_ptr<Console> open_windows_console(ConsoleProcesses processes, const ColourTables& tables)
{
    return std::make_unique<WindowsConsole>(std::move(processes), tables);
}

std::unique_ptr<Console> open_native_console() { return open_windows_console(console_processes); }

}  // namespace liguang::platform
