// The list of levels of chapter 1: what the level select shows and starts,
// and what the home screen counts. Each level is one file here, levelN.cpp,
// holding its map, its tiles and its story, with its function caseN; the
// shared grid machinery is in frame.h.
//
// A new level: its file with its function, declared below and given a row
// of `levels`; the level select then lists it and starts it by its key. A new
// menu goes in menus/, declared in menus/screens.h and opened by its key from
// the home screen (menus/home.cpp).
#pragma once

#include "platform/console.h"

namespace liguang {

void case1(platform::Console& handle);
void case2(platform::Console& handle);
void case3(platform::Console& handle);
void case4(platform::Console& handle);
void case5(platform::Console& handle);
void case6(platform::Console& handle);
void case7(platform::Console& handle);

struct Level {
    const char* name;         // when cleared, and when locked but shown
    const char* in_progress;  // while it is the next to clear
    const char* locked;       // when locked and not shown ("" if never locked)
    const char* rating[3];    // the banner's line on easy, normal, hard
    const char* hint;         // a line the banner adds below its start line, or ""
    int key;                  // the digit that starts it in the level select
    void (*play)(platform::Console& handle);
};

constexpr int level_count = 7;
// Level n is levels[n - 1].
extern const Level levels[level_count];

}  // namespace liguang
