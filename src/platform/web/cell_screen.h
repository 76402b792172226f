// The page's screen: the game's screen (platform/game_screen.h) laid out as
// the page draws it, row by row, 80 columns and at least 32 rows. Nothing
// here touches the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/game_screen.h"
#include "platform/web/page_contract.h"

namespace liguang::platform {

// One cell as the page reads it, laid out by the contract with the page
// (site/contract.mjs, made page_contract.h by the build): the code point,
// then the attribute with the cell's part of its character above it.
struct PageCell {
    std::uint32_t point = ' ';
    std::uint32_t attr_and_part = 7 | (page_contract::part_whole << page_contract::part_shift);
};
static_assert(sizeof(PageCell) == page_contract::cell_words * sizeof(std::uint32_t));
static_assert(offsetof(PageCell, point) == page_contract::cell_point_word * sizeof(std::uint32_t));
static_assert(offsetof(PageCell, attr_and_part) == page_contract::cell_attr_word * sizeof(std::uint32_t));

// Lays every cell of the screen into page, row by row, as the page draws
// them; page keeps them until the next call, for the page to read.
void lay_out_page(const GameScreen& screen, std::vector<PageCell>& page);

}  // namespace liguang::platform
