// S-Lang's screen manager (Midnight Commander's screen library) drawing the
// game's screens into a pseudo-terminal, the way a program written for it
// would: erase, write the frame in its colours, SLsmg_refresh. S-Lang then
// sends the lines it finds changed. It keeps one screen for the whole
// program: one at a time.
#pragma once

#include "scripted_console.h"

namespace liguang::bench {

class SlangScreen {
public:
    explicit SlangScreen(int fd);
    ~SlangScreen();
    SlangScreen(const SlangScreen&) = delete;
    SlangScreen& operator=(const SlangScreen&) = delete;

    void draw(const testing::Screen& shown);
};

}  // namespace liguang::bench
