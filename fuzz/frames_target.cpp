// Random passes (text, colours, line ends, clears, window sizes, the message
// box, echoes of typed answers, suspensions) drawn by the terminal writer into
// one emulated terminal: after every frame the terminal must show the cells
// the game drew, with the box laid over them, or the size notice alone; and,
// the cursor showing, the cursor and the colour where the drawing left them.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "emulated_terminal.h"
#include "platform/ansi/screen_writer.h"
#include "platform/cells.h"
#include "platform/wide_characters.h"

namespace {

using namespace liguang::platform;
using liguang::testing::EmulatedTerminal;

void require(bool holds)
{
    if (!holds) std::abort();
}

// GBK characters: wide ones, ones a terminal draws narrow, a pair split
// over two writes, a lead byte with no trail byte, an unassigned pair.
const std::string characters[] = {
    "\xC7\xBD", "\xCE\xD2", "\xC3\xC5", "\xA1\xF2", "\xA1\xA4", "\xA1\xAD", "\xA3\xA1", "\xB9\xD6", "\xB5\xAF", "\xA2\xE3",
};

// The first code point of a UTF-8 text and its length.
char32_t decode(std::string_view utf8, size_t& length)
{
    const auto lead = static_cast<unsigned char>(utf8[0]);
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) point = point << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return point;
}

struct Expected {
    Grid cells;
    int cursor_row;
    int cursor_col;
    std::uint16_t pen;
};

class Play {
public:
    explicit Play(WindowSize window) : window_(window), shown_(window.rows, window.cols) {}

    void text(const std::string& gbk)
    {
        writer_.text(gbk);
        drawn_.write(gbk);
    }
    void attr(std::uint16_t attr)
    {
        writer_.attr(attr);
        drawn_.attr(attr);
    }
    void clear()
    {
        writer_.clear();
        drawn_.clear();
    }
    void cursor(bool visible)
    {
        cursor_ = visible;
        writer_.cursor(visible);
    }
    void frame()
    {
        shown_.feed(writer_.frame(window_));
        check();
    }
    void resize(WindowSize window)
    {
        if (window == window_) return frame();
        window_ = window;
        shown_.resize(window.rows, window.cols);
        frame();
    }
    void toggle_box()
    {
        if (box_open_) {
            writer_.redraw();
        } else {
            writer_.box("\xCC\xE1\xCA\xBE", "box", window_);
        }
        box_open_ = !box_open_;
        frame();
    }
    // What the player types, echoed by the terminal in its printable form,
    // on a line the window holds.
    void echo(const std::string& typed)
    {
        const std::string shown = printable_echo(typed, Charset::utf8, drawn_.cursor_col());
        if (!fits() || box_open_ || drawn_.cursor_col() + static_cast<int>(shown.size()) >= window_.cols ||
            drawn_.cursor_row() + 1 >= window_.rows)
            return;
        writer_.place_cursor();
        frame();
        shown_.feed(shown + "\r\n");
        writer_.echoed(typed + "\n");
        const std::uint16_t kept = drawn_.attr();
        drawn_.attr(drawn_.last_attr());
        drawn_.write(shown + "\n", false);
        drawn_.attr(kept);
    }
    void suspend()
    {
        frame();
        shown_.feed("\x1b[0m\x1b[2J$ fg\r\n");
        writer_.repaint();
        frame();
    }

private:
    WindowSize needed() const { return {drawn_.cursor_row() + 1, drawn_.widest()}; }
    bool fits() const
    {
        const WindowSize need = needed();
        return need.rows <= window_.rows && need.cols <= window_.cols;
    }

    Expected expected() const
    {
        if (!fits()) {
            const Overlay notice = size_notice(needed(), window_);
            Expected shown{overlay_cells(notice), 0, 0, notice.attr};
            shown.cursor_row = static_cast<int>(shown.cells.size()) - 1;
            shown.cursor_col = static_cast<int>(shown.cells.back().size());
            return shown;
        }
        Expected shown{Grid(drawn_.rows().begin(), drawn_.rows().begin() + drawn_.lines()), drawn_.cursor_row(),
                       drawn_.cursor_col(), drawn_.last_attr()};
        if (!box_open_) return shown;
        const Overlay box = message_box_overlay("\xCC\xE1\xCA\xBE", "box", window_);
        const Grid lines = overlay_cells(box);
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t r = static_cast<size_t>(box.top) + i;
            if (shown.cells.size() <= r) shown.cells.resize(r + 1);
            Cells::Row& row = shown.cells[r];
            const size_t left = static_cast<size_t>(box.left);
            const size_t end = left + lines[i].size();
            if (row.size() < end) row.resize(end);
            if (left > 0 && row[left].glyph == right_half) row[left - 1].glyph = ' ';
            if (end < row.size() && row[end].glyph == right_half) row[end].glyph = ' ';
            for (size_t col = 0; col < lines[i].size(); ++col) row[left + col] = lines[i][col];
        }
        shown.cursor_row = box.top + static_cast<int>(lines.size()) - 1;
        shown.cursor_col = box.left + static_cast<int>(lines.back().size());
        shown.pen = box.attr;
        return shown;
    }

    void check_row(const Cells::Row& cells, int r)
    {
        int col = 0;
        for (size_t at = 0; at < cells.size(); ++at) {
            if (cells[at].glyph == right_half) continue;
            const std::string_view bytes = glyphs_(cells[at].glyph);
            for (size_t i = 0; i < bytes.size();) {
                size_t length = 1;
                const char32_t point = decode(bytes.substr(i), length);
                i += length;
                require(col < window_.cols);
                require(shown_.point(r, col) == point && shown_.attr(r, col) == cells[at].attr);
                col += drawn_wide(point) ? 2 : 1;
            }
        }
    }

    // An answer echoed in a wider window wraps in a narrower one: what the
    // terminal shows then is no longer a line of cells a line of the screen.
    bool echo_wraps(const Expected& wanted) const
    {
        return std::any_of(wanted.cells.begin(), wanted.cells.end(),
                           [this](const Cells::Row& row) { return static_cast<int>(row.size()) > window_.cols; });
    }

    // A line drawn to the window's edge leaves the cursor on its last glyph.
    int cursor_col(const Expected& wanted) const
    {
        if (wanted.cursor_col < window_.cols) return wanted.cursor_col;
        const int last = window_.cols - 1;
        const auto& row = wanted.cells[static_cast<size_t>(wanted.cursor_row)];
        return static_cast<size_t>(last) < row.size() && row[static_cast<size_t>(last)].glyph == right_half ? last - 1 : last;
    }

    void check()
    {
        const Expected wanted = expected();
        if (echo_wraps(wanted)) return;
        for (int r = 0; r < window_.rows; ++r)
            check_row(r < static_cast<int>(wanted.cells.size()) ? wanted.cells[static_cast<size_t>(r)] : Cells::Row{}, r);
        require(shown_.cursor_visible() == cursor_);
        if (!cursor_) return;
        require(shown_.cursor_row() == wanted.cursor_row);
        require(shown_.cursor_col() == cursor_col(wanted));
        require(shown_.pen() == wanted.pen);
    }

    WindowSize window_;
    ScreenWriter writer_{Charset::utf8};
    Cells drawn_;
    GlyphBytes glyphs_{Charset::utf8};
    EmulatedTerminal shown_;
    bool box_open_ = false;
    bool cursor_ = true;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    int next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

WindowSize size_from(int byte) { return {4 + byte % 24, 8 + (byte * 7) % 56}; }

// Letters, Esc and Ctrl+A, as a player might type them at a prompt.
std::string typed_from(int byte)
{
    static const char keys[] = {'x', 'x', '\x1b', '[', 'A', '\x01'};
    std::string typed;
    for (int i = 0; i < byte % 6; ++i) typed.push_back(keys[(byte / 6 + i * 5) % 6]);
    return typed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    Play play(size_from(in.next()));
    bool cursor = true;
    while (in.more()) {
        const int op = in.next() % 12;
        const int arg = in.next();
        switch (op) {
        case 0: {
            std::string text;
            for (int i = 0; i < arg % 12; ++i) text.push_back(static_cast<char>(0x20 + in.next() % 0x5F));
            play.text(text);
            break;
        }
        case 1: play.text(characters[static_cast<std::size_t>(arg) % std::size(characters)]); break;
        case 2: play.attr(static_cast<std::uint16_t>(arg)); break;
        case 3: play.text("\n"); break;
        case 4: play.clear(); break;
        case 5:
        case 6: play.frame(); break;
        case 7: play.resize(size_from(arg)); break;
        case 8: play.toggle_box(); break;
        case 9: play.echo(typed_from(arg)); break;
        case 10: play.suspend(); break;
        default:
            cursor = !cursor;
            play.cursor(cursor);
            // A lead byte here, its trail byte in the next write.
            if (arg % 2) play.text("\xC7");
            break;
        }
    }
    play.frame();
    return 0;
}
