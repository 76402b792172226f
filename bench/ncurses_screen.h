// ncurses drawing the game's screens into a pseudo-terminal, the way a port
// to it would: erase, every cell added in its colours, refresh. ncurses then
// sends what it finds changed.
#pragma once

#include <cstdio>

#include "scripted_console.h"

struct screen;

namespace liguang::bench {

class NcursesScreen {
public:
    explicit NcursesScreen(int fd);
    ~NcursesScreen();
    NcursesScreen(const NcursesScreen&) = delete;
    NcursesScreen& operator=(const NcursesScreen&) = delete;

    void draw(const testing::Screen& shown);

private:
    std::FILE* out_;
    std::FILE* in_;
    screen* screen_;
};

}  // namespace liguang::bench
