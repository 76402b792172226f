// Random passes (text, colours, line ends, clears, window sizes, the message
// box, echoes of typed answers, suspensions) drawn by the terminal writer into
// one emulated terminal: after every frame the terminal must show the cells
// the game drew, with the box laid over them, or the size notice alone; and,
// the cursor showing, the cursor and the colour where the drawing left them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "emulated_terminal.h"
#include "platform/ansi/screen_writer.h"
#include "platform/cells.h"
#include "platform/utf8.h"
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
    "\xC7\xBD", "\xCE\xD2", "\xC3\xC5", "\xA1\xF2", "\xA1\xA4",
    "\xA1\xAD", "\xA3\xA1", "\xB9\xD6", "\xB5\xAF", "\xA2\xE3",
};

struct Expected {
    const Grid* cells;
    int cursor_row;
    int cursor_col;
    std::uint16_t pen;
};

class Play {
public:
    // One terminal serves every input, reset for each: making one costs
    // more than most plays.
    explicit Play(WindowSize window) : window_(window), shown_(terminal()) { shown_.reset(window.rows, window.cols); }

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
            writer_.box("\xCC\xE1\xCA\xBE", "box");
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

    // The notice and the box for this window, made again only when it or
    // the size the screen needs changes.
    const Overlay& notice()
    {
        if (notice_window_ != window_ || notice_needed_ != needed()) {
            notice_ = size_notice(needed(), window_);
            notice_window_ = window_;
            notice_needed_ = needed();
        }
        return notice_;
    }
    const Overlay& box()
    {
        if (box_window_ != window_) {
            box_ = message_box_overlay("\xCC\xE1\xCA\xBE", "box", window_);
            box_window_ = window_;
        }
        return box_;
    }

    Expected expected()
    {
        if (!fits()) {
            const Overlay& notice = this->notice();
            const Grid& lines = overlay_cells(notice);
            return {&lines, static_cast<int>(lines.size()) - 1, static_cast<int>(lines.back().size()), notice.attr};
        }
        if (!box_open_) return {&drawn_.rows(), drawn_.cursor_row(), drawn_.cursor_col(), drawn_.last_attr()};
        const Overlay& box = this->box();
        const Grid& lines = overlay_cells(box);
        overlaid_.assign(drawn_.rows().begin(), drawn_.rows().end());
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t r = static_cast<size_t>(box.top) + i;
            if (overlaid_.size() <= r) overlaid_.resize(r + 1);
            Cells::Row& row = overlaid_[r];
            const size_t left = static_cast<size_t>(box.left);
            const size_t end = left + lines[i].size();
            if (row.size() < end) row.resize(end);
            if (left > 0 && row[left].glyph == right_half) row[left - 1].glyph = ' ';
            if (end < row.size() && row[end].glyph == right_half) row[end].glyph = ' ';
            for (size_t col = 0; col < lines[i].size(); ++col) row[left + col] = lines[i][col];
        }
        return {&overlaid_, box.top + static_cast<int>(lines.size()) - 1,
                box.left + static_cast<int>(lines.back().size()), box.attr};
    }

    void check_row(const Cells::Row& cells, int r)
    {
        int col = 0;
        for (size_t at = 0; at < cells.size(); ++at) {
            if (cells[at].glyph == right_half) continue;
            const std::string_view bytes = glyphs_(cells[at].glyph);
            for (size_t i = 0; i < bytes.size();) {
                const Utf8Point read = decode_utf8(bytes.substr(i));
                i += read.length;
                require(col < window_.cols);
                require(shown_.shows(r, col, read.point, cells[at].attr));
                col += drawn_wide(read.point) ? 2 : 1;
            }
        }
        for (; col < window_.cols; ++col) require(shown_.shows(r, col, U' ', 7));
    }

    // An answer echoed in a wider window wraps in a narrower one: what the
    // terminal shows then is no longer a line of cells a line of the screen.
    bool echo_wraps(const Expected& wanted) const
    {
        return std::any_of(wanted.cells->begin(), wanted.cells->end(),
                           [this](const Cells::Row& row) { return static_cast<int>(row.size()) > window_.cols; });
    }

    // A line drawn to the window's edge leaves the cursor on the last glyph
    // the terminal drew: a wide character's first column, or the blank that
    // follows a symbol drawn narrow.
    int cursor_col(const Expected& wanted)
    {
        if (wanted.cursor_col < window_.cols) return wanted.cursor_col;
        const int last = window_.cols - 1;
        const auto& row = (*wanted.cells)[static_cast<size_t>(wanted.cursor_row)];
        if (static_cast<size_t>(last) >= row.size() || row[static_cast<size_t>(last)].glyph != right_half) return last;
        const std::string_view bytes = glyphs_(row[static_cast<size_t>(last - 1)].glyph);
        const Utf8Point first = decode_utf8(bytes);
        return first.length == bytes.size() && drawn_wide(first.point) ? last - 1 : last;
    }

    // A row is read again where the terminal drew on it or the game's cells
    // for it changed: any other row still shows what it showed at the last
    // check.
    void check()
    {
        const Expected wanted = expected();
        if (echo_wraps(wanted)) {
            checked_.clear();
            return;
        }
        if (checked_.size() != static_cast<size_t>(window_.rows) || checked_window_ != window_) {
            checked_.assign(static_cast<size_t>(window_.rows), Cells::Row{Cell{right_half, 0}});
            checked_window_ = window_;
        }
        for (int r = 0; r < window_.rows; ++r) {
            const auto row = static_cast<size_t>(r);
            static const Cells::Row none;
            const Cells::Row& cells = row < wanted.cells->size() ? (*wanted.cells)[row] : none;
            if (!shown_.take_damage(r) && checked_[row] == cells) continue;
            check_row(cells, r);
            checked_[row] = cells;
        }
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
    static EmulatedTerminal& terminal()
    {
        static EmulatedTerminal one(4, 8);
        return one;
    }

    EmulatedTerminal& shown_;
    bool box_open_ = false;
    bool cursor_ = true;
    Overlay notice_;
    WindowSize notice_window_;
    WindowSize notice_needed_;
    Overlay box_;
    WindowSize box_window_;
    Grid overlaid_;  // the drawn cells with the box laid over them
    Grid checked_;   // the cells each row showed at the last check
    WindowSize checked_window_;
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

// The steps an input plays: enough for a screen, its box, a suspension and
// a resize; more bytes than that are not read, so that many short plays are
// tried rather than a few long ones.
constexpr int most_steps = 32;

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
    for (int step = 0; step < most_steps && in.more(); ++step) {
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
