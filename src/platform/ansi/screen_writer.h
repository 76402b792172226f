// What the game draws, turned into the bytes a terminal understands: GBK
// text in the terminal's character set, console attributes as SGR colours,
// the screen clear and the cursor as escape sequences. Output gathers into
// frames; each frame goes to the terminal as one piece, framed by the marks
// of a synchronized update, so the player never sees half a frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace liguang::platform {

enum class Charset { utf8, gbk };

struct WindowSize {
    int rows = 0;  // 0: not known, anything fits
    int cols = 0;
    bool operator==(const WindowSize&) const = default;
};

// The SGR sequence for a console attribute.
std::string sgr(std::uint16_t attr);

class ScreenWriter {
public:
    explicit ScreenWriter(Charset charset) : charset_(charset) {}
    Charset charset() const { return charset_; }
    // Symbols the console draws two columns wide and most terminals one
    // ("◎", "·", "…") are followed by a space; off for a terminal that was
    // seen to draw them two wide itself.
    void pad_narrow_symbols(bool pad);

    void text(std::string_view gbk);
    void attr(std::uint16_t attr) { wanted_attr_ = attr; }
    void clear();
    void cursor(bool visible) { cursor_wanted_ = visible; }
    // Text that the terminal showed by itself (a typed answer it echoed):
    // part of the screen from now on, not sent again.
    void echoed(std::string_view bytes);
    // A framed box over the middle of the window: caption, text, OK button.
    void box(std::string_view caption_gbk, std::string_view text_gbk, WindowSize window);
    // Draws everything since the last clear again (after a box closed).
    void redraw();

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

private:
    void send(std::string_view bytes);
    void put_visible(std::string_view bytes, int width);
    void put_character(unsigned char lead, unsigned char trail);
    const std::string& converted(unsigned char lead, unsigned char trail);
    std::string notice(WindowSize window) const;

    Charset charset_;
    std::string pending_;   // to send with the next frame
    std::string log_;       // drawn since the last clear
    std::uint16_t wanted_attr_ = 7;
    int sent_attr_ = 7;     // -1: not known (after a box)
    bool cursor_wanted_ = true;
    bool cursor_sent_ = true;
    int lead_ = -1;         // a lead byte waiting for its trail byte
    bool pad_narrow_ = true;
    int row_ = 0;
    int col_ = 0;
    int widest_ = 0;
    bool notice_shown_ = false;
    WindowSize notice_size_;
    WindowSize notice_needed_;
    std::map<int, std::string> characters_;
};

}  // namespace liguang::platform
