// The yardstick for a frame: the bytes of the changed cells alone, sent in
// reading order. Every run of changed cells in a row is reached by the
// shortest cursor move from where the last run ended, its colours are set by
// the shortest SGR sequence where they change, and its characters cost the
// bytes the terminal gets for them. No cell that stayed is sent again.
#pragma once

#include <cstddef>

#include "scripted_console.h"

namespace liguang::bench {

std::size_t changed_cells_minimum(const testing::Screen& before, const testing::Screen& after);

}  // namespace liguang::bench
