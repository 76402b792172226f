// What the game draws, turned into the bytes a terminal understands: GBK
// text in the terminal's character set, console attributes as SGR colours,
// the screen clear and the cursor as escape sequences. Output gathers into
// frames; each frame goes to the terminal as one piece, framed by the marks
// of a synchronized update, so the player never sees half a frame.
//
// Every pass of the game clears the screen and draws it whole. The writer
// keeps the grid of cells the terminal shows and the grid the pass draws,
// and a frame sends only the cells that changed, then leaves the cursor and
// the colour where drawing everything would have left them. It draws in full
// whenever the terminal may show something the writer did not draw.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace liguang::platform {

enum class Charset { utf8, gbk };

struct WindowSize {
    int rows = 0;  // 0: not known, anything fits
    int cols = 0;
    bool operator==(const WindowSize&) const = default;
};

// The SGR sequence for a console attribute.
std::string sgr(std::uint16_t attr);
// The shortest SGR sequence that turns the colours of attribute `from` (-1:
// not known) into those of `to`: only the colour that changes.
std::string sgr_change(int from, std::uint16_t to);

// How frames reach the terminal: the cells that changed, or every pass drawn
// whole on a cleared screen (what the changes must always look like).
enum class Drawing { changes, full };

class ScreenWriter {
public:
    explicit ScreenWriter(Charset charset, Drawing drawing = Drawing::changes)
        : charset_(charset), drawing_(drawing)
    {
    }
    Charset charset() const { return charset_; }
    // Symbols the console draws two columns wide and most terminals one
    // ("◎", "·", "…") are followed by a space; off for a terminal that was
    // seen to draw them two wide itself.
    void pad_narrow_symbols(bool pad);

    void text(std::string_view gbk);
    void attr(std::uint16_t attr) { wanted_attr_ = attr; }
    void clear();
    void cursor(bool visible) { cursor_wanted_ = visible; }
    // The terminal is about to echo what the player types: the next frame
    // leaves the cursor and the colour where drawing everything would,
    // which a frame does by itself only while the cursor shows.
    void place_cursor() { placing_cursor_ = true; }
    // Text that the terminal showed by itself (a typed answer it echoed):
    // part of the screen from now on, not sent again.
    void echoed(std::string_view bytes);
    // A framed box over the middle of the window: caption, text, OK button.
    void box(std::string_view caption_gbk, std::string_view text_gbk, WindowSize window);
    // Draws everything since the last clear again (after a box closed).
    void redraw();
    // The terminal may show anything now (back from a suspension): the next
    // frame draws everything again and says again whether the cursor shows.
    void repaint();

    // Everything since the last frame, as one frame for a window of this
    // size; empty when there is nothing to send. When what the screen drew
    // since its last clear does not fit the window, the frame shows a notice
    // of the size needed instead, and the screen follows as drawn once a
    // frame is made for a window large enough.
    std::string frame(WindowSize window);

    // The lines and columns drawn since the last clear.
    WindowSize needed() const { return {row_ + 1, widest_}; }
    bool showing_size_notice() const { return notice_shown_; }

    // The bytes that draw what the screen shows since its last clear, on a
    // cleared screen (left on the terminal after a fatal end).
    const std::string& since_clear() const { return log_; }

    // One column of the screen: a character (a GBK pair, an ASCII byte, or
    // one the writer cannot know) and its attribute. A two-column character
    // is followed by a cell that holds only its right half.
    struct Cell {
        std::uint16_t glyph = ' ';
        std::uint16_t attr = 7;
        bool operator==(const Cell&) const = default;
    };
    using Grid = std::vector<std::vector<Cell>>;

private:
    struct Cursor {
        int row = 0;
        int col = 0;  // the window's width: the last column, the next
                      // character going to the next line
    };

    void send(std::string_view bytes);
    void put_visible(std::string_view bytes, std::uint16_t glyph, int width);
    void put_cell(std::uint16_t glyph, int width);
    void put_character(unsigned char lead, unsigned char trail);
    const std::string& converted(unsigned char lead, unsigned char trail);
    std::string notice(WindowSize window) const;
    std::string box_bytes(WindowSize window, int pen) const;
    std::string changes(WindowSize window);
    void repainted(std::string& out);

    // Building the changes of a frame.
    void change_row(std::string& out, int row, WindowSize window);
    void write_cells(std::string& out, int row, int from, int to, WindowSize window);
    void reach(std::string& out, int row, int col, WindowSize window);
    std::string move(int row, int col, WindowSize window) const;
    void use_pen(std::string& out, std::uint16_t attr);
    std::string_view glyph_bytes(std::uint16_t glyph);
    size_t cost_of_cells(int row, int from, int to, int pen);
    void settle_cursor(std::string& out, WindowSize window);

    Charset charset_;
    Drawing drawing_;
    std::string pending_;   // to send with the next frame as it stands
    std::string log_;       // drawn since the last clear
    std::uint16_t wanted_attr_ = 7;
    int sent_attr_ = 7;     // the colour at the end of the log; -1: not
                            // known (after a box)
    bool cursor_wanted_ = true;
    bool cursor_sent_ = true;
    bool cursor_known_ = true;
    bool placing_cursor_ = false;
    int lead_ = -1;         // a lead byte waiting for its trail byte
    bool pad_narrow_ = true;
    int row_ = 0;
    int col_ = 0;
    int widest_ = 0;
    int echo_widest_ = 0;   // the columns an echo reached since the last clear
    bool notice_shown_ = false;
    WindowSize notice_size_;
    WindowSize notice_needed_;
    std::unordered_map<int, std::string> characters_;

    Grid drawn_;            // what the passes drew since the last clear
    Grid shown_;            // what the terminal shows
    bool shown_known_ = false;
    WindowSize shown_size_;
    Cursor at_;             // where the terminal's cursor is
    int pen_ = 7;           // the terminal's colour; -1: not known
    bool stuck_ = false;    // the changes need a cell the writer cannot know
    bool box_open_ = false;
    bool box_sent_ = false;
    std::string box_caption_;
    std::string box_text_;
    WindowSize box_window_;
};

}  // namespace liguang::platform
