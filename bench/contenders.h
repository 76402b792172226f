// The ways a recorded play reaches a terminal pass by pass: the game's
// writer, which sends what changed; every pass drawn whole (the tests'
// yardstick, as the game drew before); ncurses and S-Lang drawing the same
// screens; and the changed cells alone, the least any of them could send.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "frame_recorder.h"
#include "platform/ansi/screen_writer.h"

namespace liguang::bench {

constexpr platform::WindowSize window{50, 120};

enum class Way { changes, whole, ncurses, slang, minimum };
constexpr std::array<Way, 5> every_way = {Way::changes, Way::whole, Way::ncurses, Way::slang, Way::minimum};
const char* way_name(Way way);
// The peers count no bytes themselves: the terminal does.
inline bool counts_its_bytes(Way way) { return way != Way::ncurses && way != Way::slang; }

// Draws a pass into the terminal and tells the bytes it sent (0 for a peer).
using Drawer = std::function<size_t(size_t pass)>;
Drawer drawer_for(Way way, const Sequence& sequence, int fd);

// The passes after the first in playing order, forwards and back, so that
// every frame is a real step of the play.
std::vector<size_t> back_and_forth(size_t passes);

}  // namespace liguang::bench
