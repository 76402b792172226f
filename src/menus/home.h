// The home screen: the game's main menu and main loop.
#pragma once

#include "platform/console.h"

namespace liguang {

// Start-up (sign-in, cursor hidden) and then the home screen for ever.
[[noreturn]] void run_game(platform::Console& console);
// One pass of the home screen: draw, wait for a key, run every action whose
// key is down. The console is also the window that owns the control
// console's message box.
void home_pass(platform::Console& handle);

}  // namespace liguang
