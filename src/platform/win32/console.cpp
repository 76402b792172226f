// The Windows console: GBK shown through UTF-16 on any code page, colours
// and cursor through the console API, key states from the keyboard.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dice.h"
#include "platform/win32/process.h"
#include "platform/wide_characters.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_size.h"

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
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LWIN: case VK_RWIN: case VK_CAPITAL:
    case VK_NUMLOCK: case VK_SCROLL: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
        return true;
    default:
        return false;
    }
}

bool is_key_press(const INPUT_RECORD& record)
{
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
           !is_modifier(record.Event.KeyEvent.wVirtualKeyCode);
}

bool is_ctrl_z(const INPUT_RECORD& record)
{
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    return record.EventType == KEY_EVENT && key.wVirtualKeyCode == 'Z' &&
           (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
}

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
// console allows it, so the largest level fits.
void enlarge(HANDLE out)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;
    const SMALL_RECT& shown = info.srWindow;
    const ConsoleLayout now{info.dwSize.X, info.dwSize.Y,
                            {shown.Left, shown.Top, shown.Right - shown.Left + 1, shown.Bottom - shown.Top + 1}};
    const COORD largest = GetLargestConsoleWindowSize(out);
    const ConsoleLayout next = grown(now, largest.X, largest.Y);
    if (next == now) return;
    // The buffer grows first: a window may never be larger than its buffer.
    if (next.buffer_columns != now.buffer_columns || next.buffer_rows != now.buffer_rows)
        SetConsoleScreenBufferSize(out, COORD{static_cast<SHORT>(next.buffer_columns),
                                              static_cast<SHORT>(next.buffer_rows)});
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

// What the console showed before the game, put back however the game ends.
struct Restore {
    HANDLE out = nullptr;
    WORD attr = 7;
    CONSOLE_CURSOR_INFO cursor{25, TRUE};

    void apply() const
    {
        SetConsoleTextAttribute(out, attr);
        SetConsoleCursorInfo(out, &cursor);
    }
};

Restore restore;

BOOL WINAPI on_console_close(DWORD)
{
    restore.apply();
    return FALSE;  // the default handler ends the program
}

class WindowsConsole final : public Console {
public:
    WindowsConsole()
        : out_(GetStdHandle(STD_OUTPUT_HANDLE)),
          in_(GetStdHandle(STD_INPUT_HANDLE)),
          out_is_console_(is_console(out_)),
          in_is_console_(is_console(in_))
    {
        if (out_is_console_) {
            CONSOLE_SCREEN_BUFFER_INFO info;
            if (GetConsoleScreenBufferInfo(out_, &info)) restore.attr = info.wAttributes;
            GetConsoleCursorInfo(out_, &restore.cursor);
            restore.out = out_;
            SetConsoleCtrlHandler(on_console_close, TRUE);
            enlarge(out_);
            pad_symbols_ = symbols_drawn_narrow(out_);
        }
        // In text mode the C library takes a Ctrl+Z typed at a prompt for the
        // end of the input; the game's reader drops it, and the line end's CR.
        if (in_is_console_) _setmode(_fileno(stdin), _O_BINARY);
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
        if (!wide.empty()) WriteConsoleW(out_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

    void set_attr(std::uint16_t attr) override { SetConsoleTextAttribute(out_, attr); }

    void clear() override
    {
        decoder_.reset();
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(out_, &info)) return;
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        const COORD home{0, 0};
        DWORD done = 0;
        FillConsoleOutputCharacterW(out_, L' ', cells, home, &done);
        FillConsoleOutputAttribute(out_, info.wAttributes, cells, home, &done);
        SetConsoleCursorPosition(out_, home);
    }

    void wait_key() override
    {
        if (!in_is_console_) return wait_for_byte();
        for (;;) {
            INPUT_RECORD record;
            DWORD count = 0;
            if (!ReadConsoleInputW(in_, &record, 1, &count)) end(0);
            if (count == 1 && is_key_press(record)) return;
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
        const bool queued = take_queued_ctrl_z();
        return queued || (is_down(vk_ctrl) && is_down('Z'));
    }

    void sleep_ms(int ms) override { Sleep(static_cast<DWORD>(std::max(ms, 0))); }

    std::int64_t now_ms() override { return static_cast<std::int64_t>(GetTickCount64()); }

    void message_box(std::string_view caption, std::string_view text) override
    {
        std::wstring wide_caption = gbk_to_wide(caption);
        std::wstring wide_text = gbk_to_wide(text);
        MessageBoxW(GetConsoleWindow(), wide_text.c_str(), wide_caption.c_str(), MB_ICONERROR | MB_OK);
    }

    void show_cursor(bool visible) override
    {
        const CONSOLE_CURSOR_INFO cursor{1, visible ? TRUE : FALSE};
        SetConsoleCursorInfo(out_, &cursor);
    }

    std::istream& input() override
    {
        // The typed answers are read a line at a time with the console's echo.
        if (in_is_console_) {
            DWORD mode = 0;
            GetConsoleMode(in_, &mode);
            SetConsoleMode(in_, mode | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
        }
        return std::cin;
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
        if (out_is_console_) restore.apply();
        std::exit(status);
    }

private:
    // Redirected input: each byte is one key press; its keys stay down
    // until the next wait. The end of the input ends the game.
    void wait_for_byte()
    {
        const int byte = std::cin.get();
        if (byte == std::char_traits<char>::eof()) end(0);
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

    HANDLE out_;
    HANDLE in_;
    bool out_is_console_;
    bool in_is_console_;
    bool pad_symbols_ = false;
    GbkDecoder decoder_;
    std::vector<int> byte_keys_;
    Dice dice_;
};

}  // namespace

std::unique_ptr<Console> open_native_console() { return std::make_unique<WindowsConsole>(); }

}  // namespace liguang::platform
