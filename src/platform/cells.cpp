/*
 * Turns a stream of GBK bytes into a grid of glyph cells. write decodes byte by byte and keeps an
 * unpaired lead byte in lead_ between calls, so a character split over two writes still lands
 * whole. Every glyph then goes through put, which wraps, stores the cells and moves the cursor,
 * while clear resets the grid but leaves the current attribute alone.
 */
#include "platform/cells.h"

#include <algorithm>
#include <array>

#include "platform/console.h"
#include "platform/utf8.h"

namespace liguang::platform {
namespace {

constexpr int first_lead = 0x81;
constexpr int first_trail = 0x40;
constexpr std::size_t leads = 0xFE - first_lead + 1;
constexpr std::size_t trails = 0xFE - first_trail + 1;

// Whether GBK has a character for a pair: asked of the converter once a
// pair and kept.
bool assigned(unsigned char lead, unsigned char trail)
{
    enum : std::uint8_t { unknown, yes, no };
    static std::array<std::uint8_t, leads * trails> known{};
    // The table is one row of 191 trails for each lead: 0x81 0x40 is entry 0 and 0x82 0x40 is
    // entry 191. Both bytes must be in range already, as write checks before put_pair.
    std::uint8_t& answer =
        known[static_cast<std::size_t>(lead - first_lead) * trails + static_cast<std::size_t>(trail - first_trail)];
    if (answer == unknown) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string shown = gbk_to_utf8(std::string_view(pair, 2));
        const bool one_character = !shown.empty() && shown != "?" && utf8_code_points(shown) == 1;
        answer = one_character ? yes : no;
    }
    return answer == yes;
}

}  // namespace

std::string gbk_of_glyph(std::uint16_t glyph)
{
    // Must come before the width test: right_half is 0, which width_of counts as one column, so it
    // would come out as a NUL byte.
    if (glyph == right_half) return std::string();
    if (width_of(glyph) == 1) return std::string(1, static_cast<char>(glyph));
    return {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)};
}

void Cells::write(std::string_view gbk, bool widens)
{
    const int widest_before = widest_;
    for (char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (lead_ >= 0) {
            const auto lead = static_cast<unsigned char>(lead_);
            lead_ = -1;
            if (is_gbk_trail(byte)) {
                put_pair(lead, byte);
                continue;
            }
            // The lone lead shows as "?", and the byte at hand is then handled below as if it came
            // first: 0x81 followed by '\n' draws "?" and ends the line.
            put('?', 1);
        }
        if (is_gbk_lead(byte)) {
            lead_ = byte;
        } else if (byte == '\n') {
            new_line();
        } else if (byte == '\r') {
            col_ = 0;
        } else if (byte >= 0x20 && byte < 0x7F) {
            put(byte, 1);
        } else if (byte >= 0x80) {
            put('?', 1);
        }
    }
    if (!widens) widest_ = widest_before;
}

void Cells::put_pair(unsigned char lead, unsigned char trail)
{
    if (assigned(lead, trail)) {
        put(static_cast<std::uint16_t>(lead << 8 | trail), 2);
        return;
    }
    put('?', 1);
    put(' ', 1);
}

Cell& Cells::cell(int row, int col)
{
    Row& cells = rows_[static_cast<size_t>(row)];
    if (static_cast<int>(cells.size()) <= col) cells.resize(static_cast<size_t>(col) + 1, blank_);
    return cells[static_cast<size_t>(col)];
}

const Cell& Cells::at(int row, int col) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size())) return blank_;
    const Row& cells = rows_[static_cast<size_t>(row)];
    return col >= 0 && col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : blank_;
}

void Cells::put(std::uint16_t glyph, int width)
{
    // With wrap_ 80 and the cursor at column 79, a narrow glyph still fits but a wide one moves
    // down whole. A full line wraps only when the next glyph comes.
    if (wrap_ > 0 && col_ + width > wrap_) new_line();
    // Taken after the wrap, since new_line may grow rows_ and move its rows.
    Row& cells = rows_[static_cast<size_t>(row_)];
    const int end = col_ + width;
    if (static_cast<int>(cells.size()) == col_) {
        // The usual case: the text goes on at the end of its line.
        cells.push_back({glyph, attr_});
        if (width == 2) cells.push_back({right_half, attr_});
    } else {
        // Writing over half of a wide character blanks its other half.
        if (cell(row_, col_).glyph == right_half && col_ > 0) cell(row_, col_ - 1) = {' ', attr_};
        // Checked before the new glyph is stored: a narrow one over the left half of a pair at
        // columns 4 and 5 has end 5, so column 5 is blanked.
        if (end < static_cast<int>(cells.size()) && at(row_, end).glyph == right_half) cell(row_, end) = {' ', attr_};
        cell(row_, col_) = {glyph, attr_};
        if (width == 2) cell(row_, col_ + 1) = {right_half, attr_};
    }
    col_ = end;
    widest_ = std::max(widest_, col_);
    last_attr_ = attr_;
}

void Cells::new_line()
{
    ++row_;
    col_ = 0;
    if (static_cast<int>(rows_.size()) <= row_) rows_.resize(static_cast<size_t>(row_) + 1);
    lines_ = std::max(lines_, row_ + 1);
}

void Cells::clear(std::uint16_t fill)
{
    // Rows keep their room for the next pass; an empty row is a blank one.
    for (Row& cells : rows_) cells.clear();
    blank_ = {' ', fill};
    last_attr_ = fill;
    row_ = col_ = widest_ = 0;
    lines_ = 1;
    // A lead byte still waiting is dropped, so it cannot pair with the first byte after the clear.
    lead_ = -1;
}

void Cells::erase_back()
{
    if (col_ == 0) return;
    --col_;
    cell(row_, col_) = {' ', attr_};
}

}  // namespace liguang::platform
