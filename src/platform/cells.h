// The screen as the Windows console keeps it, for every platform: the game's
// GBK bytes in, a grid of cells out, each a glyph, its width and its
// attribute. A lead byte waits for its trail byte, since the typewriter
// writes one byte at a time. What a byte that is no character shows is
// decided here once:
// - a lead byte and a trail byte that GBK assigns: the character, two
//   columns wide;
// - a lead byte and a trail byte that GBK leaves unassigned: "?" and a
//   blank, the two columns the console counts for the pair;
// - a lead byte no trail byte follows, and the bytes 0x80 and 0xFF: "?",
//   one column; the byte after a lone lead byte counts on its own;
// - '\n' ends the line, '\r' goes back to its start, other control bytes
//   show nothing.
// No I/O: each platform draws the grid its own way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace liguang::platform {

constexpr bool is_gbk_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
constexpr bool is_gbk_trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// The glyph of the right column of a two-column character.
constexpr std::uint16_t right_half = 0;

// A glyph is an ASCII byte or a GBK pair (lead << 8 | trail).
constexpr int width_of(std::uint16_t glyph) { return is_gbk_lead(static_cast<unsigned char>(glyph >> 8)) ? 2 : 1; }

// The GBK bytes of a glyph ("" for a right half).
std::string gbk_of_glyph(std::uint16_t glyph);

// A cell as the grid keeps it: its glyph by number.
struct Cell {
    std::uint16_t glyph = ' ';
    std::uint16_t attr = 7;
    bool operator==(const Cell&) const = default;
};

// A cell as it is read back: its glyph as GBK text, empty for the right half
// of a wide character.
struct TextCell {
    std::string glyph = " ";
    std::uint16_t attr = 7;
    bool operator==(const TextCell&) const = default;
};

inline TextCell text_cell(const Cell& cell) { return TextCell{gbk_of_glyph(cell.glyph), cell.attr}; }

class Cells {
public:
    using Row = std::vector<Cell>;

    // wrap: the columns of a line, after which the text goes on at the
    // start of the next; 0 for lines as long as what is drawn.
    explicit Cells(int wrap = 0) : wrap_(wrap) {}

    // `widens` false: what this text draws may run past the widest line
    // without making it wider (a typed answer that the terminal wraps).
    void write(std::string_view gbk, bool widens = true);
    void attr(std::uint16_t attr) { attr_ = attr; }
    std::uint16_t attr() const { return attr_; }
    // Empties the screen and homes the cursor; the blank of the emptied
    // screen has the attribute `fill`.
    void clear(std::uint16_t fill = 7);
    // Puts one glyph of this width at the cursor in the current attribute.
    void put(std::uint16_t glyph, int width);
    void new_line();
    // Steps back over the last narrow cell of the line and blanks it.
    void erase_back();

    // The rows, each holding the columns drawn, the rest blank; the rows
    // from lines() on are blank (kept for the next pass).
    const std::vector<Row>& rows() const { return rows_; }
    int lines() const { return lines_; }
    const Cell& at(int row, int col) const;
    const Cell& blank() const { return blank_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    // The widest any line was drawn since the last clear.
    int widest() const { return widest_; }
    // The attribute of the last glyph put since the last clear (the fill
    // when none was).
    std::uint16_t last_attr() const { return last_attr_; }

private:
    void put_pair(unsigned char lead, unsigned char trail);
    Cell& cell(int row, int col);

    std::vector<Row> rows_{Row{}};
    std::uint16_t attr_ = 7;
    Cell blank_;
    int wrap_;
    int lines_ = 1;
    int row_ = 0;
    int col_ = 0;
    int widest_ = 0;
    std::uint16_t last_attr_ = 7;
    int lead_ = -1;  // a lead byte waiting for its trail byte
};

}  // namespace liguang::platform
