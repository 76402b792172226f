// A terminal emulator (libvterm) that the tests feed with the bytes the
// terminal edition writes, to read back what a player would see.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace liguang::testing {

class EmulatedTerminal {
public:
    EmulatedTerminal(int rows, int cols);
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes);
    void resize(int height, int width);
    // As just made, for a window of this size.
    void reset(int height, int width);

    // The text of a row in UTF-8, trailing blanks removed.
    std::string row(int r) const;
    // The first row holding `utf8`, or -1.
    int row_of(const std::string& utf8) const;
    // The character shown in a cell (UTF-8; "" for the right half of a wide
    // one) and its width in columns.
    std::string glyph(int r, int col) const;
    int width(int r, int col) const;
    // The first code point of a cell: ' ' for an empty one, 0xFFFFFFFF for
    // the right half of a wide one.
    char32_t point(int r, int col) const;
    // Whether a cell that is not the right half of a wide one shows this
    // code point in this attribute: one look at the cell.
    bool shows(int r, int col, char32_t point, int attr) const;
    // The colours of a cell as a console attribute: default colours read as
    // white on black (7).
    int attr(int r, int col) const;
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_row() const;
    int cursor_col() const;
    // The colours the next character would get, as a console attribute.
    int pen() const;

    // The first place where another terminal of the same size shows another
    // glyph, width or colour, another cursor, or (the cursor showing)
    // another cursor position or pen ("" when none).
    std::string difference_from(const EmulatedTerminal& other) const;

    // Whether a row may have changed since the last time it was asked.
    bool take_damage(int r);

    int rows;
    int cols;

private:
    static int on_property(int prop, void* value, void* self);
    void damage(int from_row, int to_row);

    VTerm* vt_;
    VTermScreen* screen_;
    VTermState* state_;
    bool cursor_visible_ = true;
    std::vector<bool> damaged_;
};

}  // namespace liguang::testing
