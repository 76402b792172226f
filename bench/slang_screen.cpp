#include "slang_screen.h"

#include <slang.h>
#include <sys/ioctl.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "changed_cells.h"

namespace liguang::bench {
namespace {

// S-Lang's names of the sixteen ANSI colours, by their number.
constexpr std::array<const char*, 16> colour_names = {
    "black", "red",       "green",       "brown",  "blue",       "magenta",       "cyan",       "lightgray",
    "gray",  "brightred", "brightgreen", "yellow", "brightblue", "brightmagenta", "brightcyan", "white",
};

// Console colour bits (blue 1, green 2, red 4, bright 8) as an ANSI colour's name.
const char* colour_name(int console_bits)
{
    const int ansi = ((console_bits & 1) << 2) | (console_bits & 2) | ((console_bits & 4) >> 2) | (console_bits & 8);
    return colour_names[static_cast<size_t>(ansi)];
}

// A colour object for every console attribute, its number the attribute's
// plus one; white on black is the terminal's default, as the game's writer
// draws it, and object 0 (what erasing fills with) is the default too.
void make_colours()
{
    SLtt_set_color(0, nullptr, "default", "default");
    for (int attr = 0; attr < 256; ++attr) {
        const char* fg = attr == 7 ? "default" : colour_name(attr & 0x0F);
        const char* bg = (attr >> 4) == 0 ? "default" : colour_name(attr >> 4);
        SLtt_set_color(attr + 1, nullptr, fg, bg);
    }
}

// S-Lang reads the terminal's kind from TERM: xterm-256color, as the
// ncurses peer is given; the program's own TERM is left as it was.
void read_terminfo()
{
    const char* before = std::getenv("TERM");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TERM", "xterm-256color", 1);
    SLtt_get_terminfo();
    if (kept)
        setenv("TERM", kept->c_str(), 1);
    else
        unsetenv("TERM");
}

}  // namespace

SlangScreen::SlangScreen(int fd)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    SLang_TT_Write_FD = fd;
    read_terminfo();
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) throw std::runtime_error("the terminal tells no size");
    SLtt_Screen_Rows = size.ws_row;
    SLtt_Screen_Cols = size.ws_col;
    SLutf8_enable(1);
    SLtt_Use_Ansi_Colors = 1;
    make_colours();
    if (SLsmg_init_smg() == -1) throw std::runtime_error("S-Lang's screen manager did not start");
    SLtt_set_cursor_visibility(0);
}

SlangScreen::~SlangScreen() { SLsmg_reset_smg(); }

void SlangScreen::draw(const testing::Screen& shown)
{
    SLsmg_set_color(0);
    SLsmg_gotorc(0, 0);
    SLsmg_erase_eos();
    for (int r = 0; r < shown.height() && r < SLtt_Screen_Rows; ++r) {
        SLsmg_gotorc(r, 0);
        for (const platform::TextCell& cell : shown.rows[static_cast<size_t>(r)]) {
            if (cell.glyph.empty()) continue;
            SLsmg_set_color(cell.attr + 1);
            const std::string& bytes = testing::terminal_bytes(cell.glyph);
            auto* text = reinterpret_cast<SLuchar_Type*>(const_cast<char*>(bytes.data()));
            SLsmg_write_chars(text, text + bytes.size());
        }
    }
    SLsmg_refresh();
}

}  // namespace liguang::bench
