// The keys of someone watching a replay, read through the console that
// shows it: while a replay plays, nothing else reads the keyboard.
#pragma once

#include <memory>

namespace liguang::platform {

class Console;

constexpr int watch_ctrl_c = 3;
constexpr int watch_home = 0x101;
constexpr int watch_end = 0x102;

class WatchKeys {
public:
    virtual ~WatchKeys() = default;
    // The key pressed within timeout_ms (' ', '+', '-', '.', ']', '[', 'q',
    // watch_home, watch_end, or watch_ctrl_c for Ctrl+C), or 0 when none
    // came in that time. The end of the keyboard is a 'q'.
    virtual int next(int timeout_ms) = 0;
};

// The watcher's keys on the console the replay is shown on, which then is a
// watcher's: Ctrl+C is a key, and nothing waits for the player (a size
// notice shows while the replay goes on). Null where no keys can be read.
std::unique_ptr<WatchKeys> open_watch_keys(Console& native);

}  // namespace liguang::platform
