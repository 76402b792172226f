// The page's screen: the game's screen (platform/game_screen.h) laid out as
// the page draws it, row by row, 80 columns and at least 32 rows. Nothing
// here touches the page.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/game_screen.h"

namespace liguang::platform {

// One cell as the page reads it.
struct PageCell {
    std::uint32_t point = ' ';
    // The attribute in the low 16 bits; above them the cell's part of its
    // character: 1 a whole narrow one, 2 the left of a wide one, 0 its right.
    std::uint32_t attr_and_part = 7 | (1u << 16);
};

// Lays every cell of the screen into page, row by row, as the page draws
// them; page keeps them until the next call, for the page to read.
void lay_out_page(const GameScreen& screen, std::vector<PageCell>& page);

}  // namespace liguang::platform
