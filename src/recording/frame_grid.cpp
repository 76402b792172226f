#include "recording/frame_grid.h"

namespace liguang::recording {
namespace {

bool is_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool is_trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

FrameGrid::FrameGrid() : cells_(static_cast<std::size_t>(least_rows * columns)) {}

void FrameGrid::write(std::string_view gbk)
{
    for (char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (lead_ >= 0) {
            const char lead = static_cast<char>(lead_);
            lead_ = -1;
            if (is_trail(byte)) {
                put(std::string{lead, c}, 2);
                continue;
            }
            put("?", 1);
        }
        if (byte == '\n') {
            new_line();
        } else if (byte == '\r') {
            col_ = 0;
        } else if (is_lead(byte)) {
            lead_ = byte;
        } else if (byte >= 0x20 && byte < 0x7F) {
            put(std::string(1, c), 1);
        } else if (byte >= 0x80) {
            put("?", 1);
        }
    }
}

void FrameGrid::put(std::string glyph, int width)
{
    if (col_ + width > columns) new_line();
    // Writing over half of a wide character blanks its other half.
    if (col_ > 0 && cell(row_, col_).glyph.empty()) cell(row_, col_ - 1) = GridCell{" ", attr_};
    const int end = col_ + width;
    if (end < columns && cell(row_, end).glyph.empty()) cell(row_, end) = GridCell{" ", attr_};
    cell(row_, col_) = GridCell{std::move(glyph), attr_};
    if (width == 2) cell(row_, col_ + 1) = GridCell{"", attr_};
    col_ = end;
}

void FrameGrid::new_line()
{
    col_ = 0;
    ++row_;
    if (row_ >= rows()) cells_.resize(cells_.size() + columns, GridCell{" ", cleared_attr_});
}

void FrameGrid::clear()
{
    cells_.assign(static_cast<std::size_t>(least_rows * columns), GridCell{" ", attr_});
    cleared_attr_ = attr_;
    row_ = col_ = 0;
    lead_ = -1;
}

int FrameGrid::used_rows() const
{
    for (int row = rows(); row > 0; --row)
        for (int col = 0; col < columns; ++col)
            if (!blank(at(row - 1, col))) return row;
    return 0;
}

std::uint32_t FrameGrid::hash() const
{
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    const int used = used_rows();
    for (int row = 0; row < used; ++row) {
        for (int col = 0; col < columns; ++col) {
            const GridCell& cell = at(row, col);
            for (char c : cell.glyph) mix(static_cast<unsigned char>(c));
            mix(static_cast<unsigned char>(cell.attr & 0xFF));
            mix(static_cast<unsigned char>(cell.attr >> 8));
        }
        mix('\n');
    }
    return hash;
}

}  // namespace liguang::recording
