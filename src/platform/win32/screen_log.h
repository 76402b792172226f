// What the screen drew since its last clear: its text in the attributes it
// was drawn in, and how far it reaches in a window of a given width. The
// console keeps it to show the size notice before a screen would run past
// the window (Windows Terminal scrolls it away), and to draw the screen
// again once the window is large enough.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace liguang::platform {

struct Reach {
    int rows = 0;     // the cursor's row counts: a screen ending in a line
    int columns = 0;  // end reaches the row below
    bool operator==(const Reach&) const = default;
};

class ScreenLog {
public:
    struct Piece {
        std::uint16_t attr;
        std::wstring text;
    };

    // Symbols ("◎", "·") take two columns on a console that draws them wide;
    // where it draws them narrow, the text holds a space after each.
    explicit ScreenLog(bool symbols_wide = true) : symbols_wide_(symbols_wide) {}

    void clear();
    void add(std::uint16_t attr, std::wstring_view text);
    // How far the text reaches in a window `columns` wide, lines wrapping at
    // its edge as the console wraps them: a full line moves the cursor on.
    Reach reach(int columns);
    // The screen as it was drawn, no line wrapped: the columns of its widest
    // line and its rows, however a narrower window wraps it now.
    Reach needs();
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    int width_of(wchar_t c) const;
    void advance(std::wstring_view text);

    bool symbols_wide_;
    std::vector<Piece> pieces_;
    // Where the text so far leaves the cursor in a window `width_` wide.
    int width_ = 0;
    int row_ = 0, column_ = 0, widest_ = 0;
};

}  // namespace liguang::platform
