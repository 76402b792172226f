// The yardstick for a frame: what it takes at the least to bring a terminal
// from one screen to the next. Every run of changed cells in a row costs one
// cursor move of the shortest kind there is (3 bytes), its colours an SGR
// sequence where they change, and its characters the bytes the terminal
// gets for them.
#pragma once

#include <cstddef>

#include "scripted_console.h"

namespace liguang::bench {

std::size_t changed_cells_minimum(const testing::Screen& before, const testing::Screen& after);

}  // namespace liguang::bench
