#include "platform/web/cell_screen.h"

#include "platform/web/gbk.h"

namespace liguang::platform {
namespace {

constexpr char32_t unknown = '?';

Cell blank(std::uint16_t attr) { return Cell{' ', attr | (1u << 16)}; }

}  // namespace

CellScreen::CellScreen() : cells_(static_cast<size_t>(least_rows * cols)) {}

void CellScreen::write(std::string_view gbk)
{
    for (char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (lead_ >= 0) {
            const auto lead = static_cast<unsigned char>(lead_);
            lead_ = -1;
            if (is_gbk_trail(byte)) {
                const char32_t point = gbk_pair(lead, byte);
                put(point ? point : unknown, point ? 2 : 1);
                continue;
            }
            // A lead byte no trail byte follows shows as one unknown
            // character; the byte after it counts on its own.
            put(unknown, 1);
        }
        if (byte == '\n') {
            new_line();
        } else if (byte == '\r') {
            col_ = 0;
        } else if (is_gbk_lead(byte)) {
            lead_ = byte;
        } else if (byte >= 0x20 && byte < 0x7F) {
            put(byte, 1);
        } else if (byte >= 0x80) {
            put(unknown, 1);
        }
    }
}

void CellScreen::put(char32_t point, int width)
{
    if (col_ + width > cols) new_line();
    // Writing over half of a wide character blanks its other half.
    if (const int part = at(row_, col_).attr_and_part >> 16; part == 0 && col_ > 0) at(row_, col_ - 1) = blank(attr_);
    const int end = col_ + width;
    if (end < cols && (at(row_, end - 1).attr_and_part >> 16) == 2) at(row_, end) = blank(attr_);
    if (width == 2) {
        at(row_, col_) = Cell{point, attr_ | (2u << 16)};
        at(row_, col_ + 1) = Cell{' ', attr_};
    } else {
        at(row_, col_) = Cell{point, attr_ | (1u << 16)};
    }
    col_ = end;
}

void CellScreen::new_line()
{
    col_ = 0;
    ++row_;
    if (row_ >= rows()) cells_.resize(cells_.size() + cols, blank(attr_));
}

void CellScreen::clear()
{
    cells_.assign(static_cast<size_t>(least_rows * cols), blank(attr_));
    row_ = col_ = 0;
    lead_ = -1;
}

void CellScreen::erase_back()
{
    if (col_ == 0) return;
    --col_;
    at(row_, col_) = blank(attr_);
}

}  // namespace liguang::platform
