// The yardstick for a frame: the changed cells alone, sent in reading order.
// Every run of changed cells in a row is reached by the shortest cursor move
// from where the last run ended, its colours are set by the shortest SGR
// sequence where they change, and its characters cost the bytes the
// terminal gets for them. No cell that stayed is sent again.
#pragma once

#include <string>

#include "scripted_console.h"

namespace liguang::testing {

// Where the terminal's cursor stands and the colours in force, carried from
// one frame to the next.
struct TerminalPen {
    int row = 0;
    int col = 0;
    int attr = 7;
};

// The bytes a UTF-8 terminal gets for a character of the scripted screen
// (its GBK bytes), as the writer sends them.
const std::string& terminal_bytes(const std::string& gbk);

// The bytes that turn `before` into `after` on a terminal `width` columns
// wide whose cursor and colours are `pen`; `pen` ends where they leave them.
std::string changed_cells_minimum(const Screen& before, const Screen& after, int width, TerminalPen& pen);

}  // namespace liguang::testing
