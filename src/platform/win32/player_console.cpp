/*
 * Takes a snapshot of the console and later writes it back, with flags for the parts that could be
 * read. save has to run before the game changes anything; put_back alters no member, so it can run
 * repeatedly, and without a save it does nothing.
 */
#include "platform/win32/player_console.h"

namespace liguang::platform {
namespace {

// Window titles are short; a longer one is not put back rather than cut.
constexpr DWORD title_limit = 1024;

}  // namespace

void PlayerConsole::save(HANDLE in, HANDLE out, const ColourTables& tables)
{
    in_ = in;
    out_ = out;
    tables_ = tables;
    has_input_mode_ = GetConsoleMode(in, &input_mode_) != 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    has_screen_ = GetConsoleScreenBufferInfo(out, &info) != 0;
    if (!has_screen_) return;
    attr_ = info.wAttributes;
    GetConsoleCursorInfo(out, &cursor_);
    has_colours_ = tables_.read(out, colours_);
    std::wstring title(title_limit, L'\0');
    const DWORD length = GetConsoleTitleW(title.data(), title_limit);
    // At 1023 characters the title may have been cut to fit the buffer, so 1022 is the longest
    // kept.
    has_title_ = length > 0 && length < title_limit - 1;
    if (has_title_) title_ = title.substr(0, length);
}

void PlayerConsole::put_back() const
{
    if (has_input_mode_) SetConsoleMode(in_, input_mode_);
    if (!has_screen_) return;
    if (has_colours_) tables_.write(out_, colours_);
    SetConsoleTextAttribute(out_, attr_);
    SetConsoleCursorInfo(out_, &cursor_);
    if (has_title_) SetConsoleTitleW(title_.c_str());
}

}  // namespace liguang::platform
