/*
 * Reads the game's cells back as GBK and reduces them to one hash, which recording and replay
 * compare at each wait for a key.
 */
#include "recording/frame_grid.h"

namespace liguang::recording {

GridCell FrameGrid::at(int row, int col) const
{
    const platform::Cell& cell = cells_.at(row, col);
    return GridCell{platform::gbk_of_glyph(cell.glyph), cell.attr};
}

// Searches upwards and returns a count, so a last mark in row index 4 gives 5.
int FrameGrid::used_rows() const
{
    for (int row = cells_.lines(); row > 0; --row)
        for (int col = 0; col < columns; ++col)
            if (!(cells_.at(row - 1, col) == cells_.blank())) return row;
    return 0;
}

// Byte order matters: glyph, attribute low, attribute high, then a newline per row. Changing it
// breaks the match with existing recordings.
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
            const platform::Cell& cell = cells_.at(row, col);
            for (char c : platform::gbk_of_glyph(cell.glyph)) mix(static_cast<unsigned char>(c));
            mix(static_cast<unsigned char>(cell.attr & 0xFF));
            mix(static_cast<unsigned char>(cell.attr >> 8));
        }
        mix('\n');
    }
    return hash;
}

}  // namespace liguang::recording
