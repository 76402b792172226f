// What the game draws, turned into the bytes a terminal understands: GBK
// text in the terminal's character set, console attributes as SGR colours,
// the screen clear and the cursor as escape sequences. Output gathers into
// frames; each frame goes to the terminal as one piece, framed by the marks
// of a synchronized update, so the player never sees half a frame.
//
// A frame is made in three steps:
// - compose: every pass of the game clears the screen and draws it whole,
//   into the cells (platform/cells.h);
// - overlay: the message box, or the notice of the size a screen needs,
//   is laid over the composed cells as a grid of its own;
// - send: the cells that differ from the ones the terminal shows, then the
//   cursor and the colour where drawing everything would leave them; or
//   everything drawn again on a cleared screen when the terminal may show
//   something the writer did not draw, or when that is shorter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cells.h"

namespace liguang::platform {

enum class Charset { utf8, gbk };

struct WindowSize {
    int rows = 0;  // 0: not known, anything fits
    int cols = 0;
    bool operator==(const WindowSize&) const = default;
};

using Grid = std::vector<Cells::Row>;

// The SGR sequence for a console attribute.
std::string sgr(std::uint16_t attr);
// The shortest SGR sequence that turns the colours of attribute `from` (-1:
// not known) into those of `to`: only the colour that changes.
std::string sgr_change(int from, std::uint16_t to);

// The bytes a terminal of a character set gets for each glyph of the cells.
class GlyphBytes {
public:
    explicit GlyphBytes(Charset charset) : charset_(charset) {}
    // Symbols the console draws two columns wide and most terminals one
    // ("◎", "·", "…") are followed by a space; off for a terminal that was
    // seen to draw them two wide itself.
    void pad_narrow_symbols(bool pad);
    std::string_view operator()(std::uint16_t glyph);

private:
    std::string_view find(std::uint16_t glyph);

    Charset charset_;
    bool pad_narrow_ = true;
    std::unordered_map<std::uint16_t, std::string> pairs_;
    // The pairs met last, by the low byte of their glyph: a screen draws the
    // same few characters over and over.
    std::array<std::uint16_t, 256> recent_glyph_{};
    std::array<std::string_view, 256> recent_bytes_{};
};

// A few lines of text in one attribute laid over the screen, from a cell
// on: the message box, or the notice of the size a screen needs, which
// shows on an empty screen.
struct Overlay {
    int top = 0;
    int left = 0;
    std::uint16_t attr = 7;
    std::vector<std::string> lines;  // GBK
    bool hides_screen = false;
    Grid cells;  // the lines as rows from its top, each from its left
};

// Both are cut to the window, which would wrap and scroll what is beyond it.
// The framed box over the middle of the window: caption, text, OK button.
Overlay message_box_overlay(std::string_view caption_gbk, std::string_view text_gbk, WindowSize window);
// The notice shown instead of a screen of size `needed` in a smaller window.
Overlay size_notice(WindowSize needed, WindowSize window);
// An overlay's cells: its lines as rows from its top, each from its left.
inline const Grid& overlay_cells(const Overlay& overlay) { return overlay.cells; }

// What the terminal showed of a typed answer as it echoed it, as GBK text
// for the cells: control bytes in the caret form the terminal echoes them
// in ("^[" for Esc), a tab as the blanks to the next tab stop from column
// `col`, and any character the writer could not draw again as the same
// columns of "?". Nothing of it is a control byte.
std::string printable_echo(std::string_view typed, Charset charset, int col);

class ScreenWriter {
public:
    explicit ScreenWriter(Charset charset) : charset_(charset), glyphs_(charset) {}
    Charset charset() const { return charset_; }
    void pad_narrow_symbols(bool pad) { glyphs_.pad_narrow_symbols(pad); }

    void text(std::string_view gbk) { drawn_.write(gbk); }
    void attr(std::uint16_t attr) { drawn_.attr(attr); }
    void clear();
    void cursor(bool visible) { cursor_wanted_ = visible; }
    // The terminal is about to echo what the player types: the next frame
    // leaves the cursor and the colour where drawing everything would,
    // which a frame does by itself only while the cursor shows.
    void place_cursor() { placing_cursor_ = true; }
    // Text that the terminal showed by itself (a typed answer it echoed):
    // part of the screen from now on, in the form the terminal showed it.
    void echoed(std::string_view bytes);
    // The box over the middle of the window until redraw(); each frame
    // centres it in the window the frame is made for.
    void box(std::string_view caption_gbk, std::string_view text_gbk);
    // The box is gone: the screen as drawn shows again.
    void redraw();
    // The terminal may show anything now (back from a suspension): the next
    // frame draws everything again, box or notice included, and says again
    // whether the cursor shows.
    void repaint();

    // Everything since the last frame, as one frame for a window of this
    // size; empty when there is nothing to send. When what the screen drew
    // since its last clear does not fit the window, the frame shows a notice
    // of the size needed instead, and the screen follows as drawn once a
    // frame is made for a window large enough.
    std::string frame(WindowSize window);

    // The lines and columns drawn since the last clear.
    WindowSize needed() const { return {drawn_.cursor_row() + 1, drawn_.widest()}; }
    bool showing_size_notice() const { return notice_shown_; }

    // The bytes that draw what the screen shows since its last clear, on a
    // cleared screen (left on the terminal after a fatal end).
    std::string since_clear();

private:
    struct Cursor {
        int row = 0;
        int col = 0;  // the window's width: the last column, the next
                      // character going to the next line
    };
    // What a frame shows: the cells, where the cursor stands and the colour
    // in force after drawing them.
    struct Wanted {
        const Grid* cells;
        Cursor cursor;
        std::uint16_t pen;
        const Overlay* overlay;
    };

    // The bytes of a frame as they are made, and where they leave the
    // terminal's cursor and its colour (-1: not known).
    struct Drawing {
        std::string bytes;
        Cursor at;
        int pen;
        void use_pen(std::uint16_t attr);
    };

    Wanted compose(WindowSize window);
    std::string send(const Wanted& wanted, WindowSize window);
    // Both draw from the terminal as `from` leaves it.
    Drawing changes(const Wanted& wanted, WindowSize window, Drawing from);
    Drawing whole(const Wanted& wanted, WindowSize window, Drawing from);
    void draw_rows(Drawing& drawing, const Grid& rows, int last_row);
    void draw_overlay(Drawing& drawing, const Overlay& overlay, const Grid& under);

    // Building the changes of a frame towards the cells `wanted`.
    void change_row(Drawing& drawing, const Grid& wanted, int row, WindowSize window);
    void write_cells(Drawing& drawing, const Grid& wanted, int row, int from, int to, WindowSize window);
    void reach(Drawing& drawing, const Grid& wanted, int row, int col, WindowSize window);
    static std::string move(Cursor at, int row, int col, WindowSize window);
    size_t cost_of_cells(const Grid& wanted, int row, int from, int to, int& pen);
    void settle_cursor(Drawing& drawing, const Wanted& wanted, WindowSize window);

    Charset charset_;
    GlyphBytes glyphs_;
    Cells drawn_;  // what the passes drew since the last clear
    struct BoxText {
        std::string caption;
        std::string text;
    };
    std::optional<BoxText> box_;  // the message box, open until redraw()
    Overlay overlay_;             // the overlay of the frame being made, for
    WindowSize overlay_window_;   // this window
    WindowSize overlay_needed_;   // and this size of the screen (the notice)
    Grid overlaid_;               // the drawn cells with it laid over
    bool notice_shown_ = false;
    int echo_widest_ = 0;  // the columns an echo reached since the last clear

    bool cursor_wanted_ = true;
    bool cursor_sent_ = true;
    bool cursor_known_ = true;
    bool placing_cursor_ = false;

    Grid shown_;  // what the terminal shows
    bool shown_known_ = false;
    WindowSize shown_size_;
    Cursor at_;    // where the terminal's cursor is
    int pen_ = 7;  // the terminal's colour; -1: not known
};

}  // namespace liguang::platform
