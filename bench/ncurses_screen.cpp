#include "ncurses_screen.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <map>
#include <stdexcept>
#include <string>

#include "changed_cells.h"
#include "platform/ansi/screen_writer.h"

namespace liguang::bench {
namespace {

// Console colour bits (blue 1, green 2, red 4, bright 8) as a curses colour.
short curses_colour(int console_bits)
{
    return static_cast<short>(((console_bits & 1) << 2) | (console_bits & 2) | ((console_bits & 4) >> 2) |
                              (console_bits & 8));
}

// A colour pair for every console attribute; white on black is the
// terminal's default, as the game's writer draws it.
void make_pairs()
{
    start_color();
    use_default_colors();
    for (int attr = 0; attr < 256; ++attr) {
        const short fg = attr == 7 ? -1 : curses_colour(attr & 0x0F);
        const short bg = (attr >> 4) == 0 ? -1 : curses_colour(attr >> 4);
        init_pair(static_cast<short>(attr + 1), fg, bg);
    }
}

}  // namespace

NcursesScreen::NcursesScreen(int fd)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    out_ = fdopen(dup(fd), "w");
    in_ = fdopen(dup(fd), "r");
    screen_ = newterm("xterm-256color", out_, in_);
    if (screen_ == nullptr) throw std::runtime_error("ncurses knows no xterm-256color");
    set_term(screen_);
    noecho();
    curs_set(0);
    make_pairs();
}

NcursesScreen::~NcursesScreen()
{
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
}

void NcursesScreen::draw(const testing::Screen& shown)
{
    erase();
    for (int r = 0; r < shown.height() && r < LINES; ++r) {
        move(r, 0);
        for (const platform::TextCell& cell : shown.rows[static_cast<size_t>(r)]) {
            if (cell.glyph.empty()) continue;
            attrset(COLOR_PAIR(cell.attr + 1));
            addstr(testing::terminal_bytes(cell.glyph).c_str());
        }
    }
    refresh();
}

}  // namespace liguang::bench
