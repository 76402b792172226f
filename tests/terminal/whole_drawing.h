// Every pass drawn whole on a cleared screen, as a terminal console with no
// memory of what it showed would draw it: each clear sent as a clear, each
// text as it comes, the box over the screen, and everything again after the
// box or a suspension. What the screen writer's frames must always look
// like: the tests, the fuzz target and the benchmarks hold the writer
// against it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ansi/screen_writer.h"
#include "platform/cells.h"

namespace liguang::testing {

class WholeDrawing {
public:
    explicit WholeDrawing(platform::Charset charset) : charset_(charset), glyphs_(charset) {}
    void pad_narrow_symbols(bool pad) { glyphs_.pad_narrow_symbols(pad); }

    void text(std::string_view gbk);
    void attr(std::uint16_t attr) { cells_.attr(attr); }
    void clear();
    void cursor(bool visible) { cursor_wanted_ = visible; }
    // Text the terminal showed by itself: on the screen, not sent.
    void echoed(std::string_view bytes);
    // The box over the screen until redraw().
    void box(std::string_view caption_gbk, std::string_view text_gbk);
    // The box is gone: everything since the last clear again, on a cleared
    // screen.
    void redraw();
    // The terminal may show anything (a suspension, a new window size):
    // everything again, the box or the notice included.
    void repaint();

    // What was drawn since the last frame, for a window of this size; the
    // size notice alone while the screen does not fit it.
    std::string frame(platform::WindowSize window);

private:
    void draw_new(std::string& out, int from_row, int from_col);
    void draw_all(std::string& out, platform::WindowSize window);
    void draw_box(std::string& out, platform::WindowSize window);
    void use(std::string& out, std::uint16_t attr);

    struct BoxText {
        std::string caption;
        std::string text;
    };

    platform::Charset charset_;
    platform::GlyphBytes glyphs_;
    platform::Cells cells_;
    std::string pending_;
    std::optional<BoxText> box_;
    bool box_due_ = false;
    bool whole_due_ = false;
    int pen_ = 7;  // -1: not known
    bool notice_shown_ = false;
    platform::WindowSize notice_window_;
    platform::WindowSize notice_needed_;
    bool cursor_wanted_ = true;
    bool cursor_sent_ = true;
    bool cursor_known_ = true;
};

}  // namespace liguang::testing
