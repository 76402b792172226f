/*
 * Measures the drawn grid and reduces it to one number. Rows are tried from the bottom up until
 * one holds a cell unlike the blank, and hashing stops there, so empty rows below the drawing
 * leave the hash unchanged.
 */
#include "platform/game_screen.h"

#include <algorithm>

namespace liguang::platform {

int GameScreen::rows() const { return std::max(least_rows, cells_.lines()); }

int GameScreen::used_rows() const
{
    for (int row = cells_.lines(); row > 0; --row)
        for (int col = 0; col < columns; ++col)
            if (!(cells_.at(row - 1, col) == cells_.blank())) return row;
    return 0;
}

std::uint32_t GameScreen::hash() const
{
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    const int used = used_rows();
    for (int row = 0; row < used; ++row) {
        for (int col = 0; col < columns; ++col) {
            const Cell& cell = cells_.at(row, col);
            for (char c : gbk_of_glyph(cell.glyph)) mix(static_cast<unsigned char>(c));
            // Low byte first on every machine: attribute 0x1234 mixes 0x34, then 0x12.
            mix(static_cast<unsigned char>(cell.attr & 0xFF));
            mix(static_cast<unsigned char>(cell.attr >> 8));
        }
        mix('\n');
    }
    return hash;
}

}  // namespace liguang::platform
