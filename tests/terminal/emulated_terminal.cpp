/*
 * Feeds bytes to a libvterm terminal and reads back the characters, colours and cursor that
 * result. Input goes in through feed(); libvterm parses it and calls back into the object during
 * that call, which updates the cursor's visibility and the per-row damage flags. Everything else
 * is asked of libvterm when needed, cells from its screen layer and the cursor position and pen
 * from its state layer. Colours pass through one conversion to console attributes, so cells, pen
 * and comparisons all use the same numbers.
 */
#include "emulated_terminal.h"

#include <vterm.h>

#include <algorithm>

#include "platform/utf8.h"

namespace liguang::testing {
namespace {

// ANSI colour index (red 1, green 2, blue 4, bright +8) to console bits
// (blue 1, green 2, red 4, intensity 8).
int console_bits(int index) { return ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2) | (index & 8); }

// Foreground goes in the low four bits and background in the next four. Index 9 (bright red) on
// index 4 (blue) gives 12 and 1, so 12 | 1 << 4 = 28. Defaults are tested first, as they stand for
// 7 and 0 whatever index they hold.
int attribute_of(const VTermColor& fg, const VTermColor& bg)
{
    const int fore = VTERM_COLOR_IS_DEFAULT_FG(&fg) ? 7 : console_bits(fg.indexed.idx);
    const int back = VTERM_COLOR_IS_DEFAULT_BG(&bg) ? 0 : console_bits(bg.indexed.idx);
    return fore | back << 4;
}

// libvterm stores this value as the first character of the cell to the right of a wide character.
constexpr uint32_t right_half = static_cast<uint32_t>(-1);

VTermScreenCell cell_at(VTermScreen* screen, int r, int col)
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{r, col}, &cell);
    return cell;
}

// The right half of a wide character carries the colours of its left half.
VTermScreenCell owner_of(VTermScreen* screen, int r, int col)
{
    VTermScreenCell cell = cell_at(screen, r, col);
    if (cell.chars[0] == right_half && col > 0) return cell_at(screen, r, col - 1);
    return cell;
}

}  // namespace

EmulatedTerminal::EmulatedTerminal(int height, int width)
    : rows(height), cols(width), damaged_(static_cast<size_t>(height), true)
{
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    // libvterm keeps the pointer to this table, so it must outlive the constructor. All terminals
    // share it; the user pointer passed with it tells them apart.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* self) { return on_property(prop, value, self); };
    callbacks.damage = [](VTermRect rect, void* self) {
        static_cast<EmulatedTerminal*>(self)->damage(rect.start_row, rect.end_row);
        return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // The reset comes after the callbacks are set, so what it reports already reaches this object.
    vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(vt_); }

int EmulatedTerminal::on_property(int prop, void* value, void* self)
{
    if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<EmulatedTerminal*>(self)->cursor_visible_ = static_cast<VTermValue*>(value)->boolean;
    return 1;
}

void EmulatedTerminal::damage(int from_row, int to_row)
{
    // The end row is exclusive: rows 2 to 4 mark 2 and 3. The clamp keeps the index inside
    // damaged_.
    for (int r = std::max(0, from_row); r < to_row && r < rows; ++r) damaged_[static_cast<size_t>(r)] = true;
}

bool EmulatedTerminal::take_damage(int r)
{
    // Asking clears the flag, so a second call returns false unless new damage came in between.
    const bool was = damaged_[static_cast<size_t>(r)];
    damaged_[static_cast<size_t>(r)] = false;
    return was;
}

void EmulatedTerminal::resize(int height, int width)
{
    rows = height;
    cols = width;
    // The flags take their new size before libvterm resizes, since the resize can call damage() at
    // once, which indexes them up to the new row count.
    damaged_.assign(static_cast<size_t>(height), true);
    vterm_set_size(vt_, rows, cols);
}

void EmulatedTerminal::reset(int height, int width)
{
    resize(height, width);
    vterm_screen_reset(screen_, 1);
    cursor_visible_ = true;
}

void EmulatedTerminal::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string EmulatedTerminal::glyph(int r, int col) const
{
    VTermScreenCell cell = cell_at(screen_, r, col);
    if (cell.chars[0] == right_half) return "";
    std::string out;
    // A cell can hold a base character and combining marks; a zero ends the list when it is not
    // full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) platform::append_utf8(out, cell.chars[i]);
    return out.empty() ? " " : out;
}

char32_t EmulatedTerminal::point(int r, int col) const
{
    const uint32_t first = cell_at(screen_, r, col).chars[0];
    return first == 0 ? U' ' : static_cast<char32_t>(first);
}

bool EmulatedTerminal::shows(int r, int col, char32_t point, int attr) const
{
    const VTermScreenCell cell = cell_at(screen_, r, col);
    const char32_t first = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    return first == point && attribute_of(cell.fg, cell.bg) == attr;
}

int EmulatedTerminal::width(int r, int col) const { return cell_at(screen_, r, col).width; }

std::string EmulatedTerminal::row(int r) const
{
    std::string out;
    for (int col = 0; col < cols; ++col) out += glyph(r, col);
    // On a blank row the search gives npos, and adding 1 wraps to 0, so the result is empty.
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

int EmulatedTerminal::row_of(const std::string& utf8) const
{
    for (int r = 0; r < rows; ++r)
        if (row(r).find(utf8) != std::string::npos) return r;
    return -1;
}

int EmulatedTerminal::attr(int r, int col) const
{
    // Read through the left half, so both columns of a wide character report the same colours.
    VTermScreenCell cell = owner_of(screen_, r, col);
    return attribute_of(cell.fg, cell.bg);
}

int EmulatedTerminal::cursor_row() const
{
    VTermPos pos{};
    vterm_state_get_cursorpos(state_, &pos);
    return pos.row;
}

int EmulatedTerminal::cursor_col() const
{
    VTermPos pos{};
    vterm_state_get_cursorpos(state_, &pos);
    return pos.col;
}

int EmulatedTerminal::pen() const
{
    VTermValue fg{}, bg{};
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &bg);
    return attribute_of(fg.color, bg.color);
}

std::string EmulatedTerminal::difference_from(const EmulatedTerminal& other) const
{
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < cols; ++col) {
            // Cells are compared before the cursor, so a wrong glyph is reported ahead of the
            // cursor shift it may cause.
            if (glyph(r, col) == other.glyph(r, col) && width(r, col) == other.width(r, col) &&
                attr(r, col) == other.attr(r, col))
                continue;
            return "row " + std::to_string(r) + " column " + std::to_string(col) + ": '" + glyph(r, col) + "' " +
                   std::to_string(attr(r, col)) + " against '" + other.glyph(r, col) + "' " +
                   std::to_string(other.attr(r, col));
        }
    }
    if (cursor_visible() != other.cursor_visible()) return "cursor shown against hidden";
    // Where a hidden cursor stands and the colour in force show only in
    // what the terminal echoes; a writer places them before an echo.
    if (!cursor_visible()) return "";
    if (cursor_row() != other.cursor_row() || cursor_col() != other.cursor_col())
        return "cursor at " + std::to_string(cursor_row()) + "," + std::to_string(cursor_col()) + " against " +
               std::to_string(other.cursor_row()) + "," + std::to_string(other.cursor_col());
    if (pen() != other.pen()) return "pen " + std::to_string(pen()) + " against " + std::to_string(other.pen());
    return "";
}

}  // namespace liguang::testing
