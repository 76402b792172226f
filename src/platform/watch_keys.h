// The keys of someone watching a replay, read straight from the keyboard:
// while a replay plays, nothing else reads it.
#pragma once

#include <memory>

namespace liguang::platform {

constexpr int watch_ctrl_c = 3;

class WatchKeys {
public:
    virtual ~WatchKeys() = default;
    // The character of a key pressed within timeout_ms (' ', '+', '-', '.',
    // 'q', or watch_ctrl_c for Ctrl+C), or 0 when none came in that time.
    virtual int next(int timeout_ms) = 0;
};

// The keyboard of this machine's console; null where none can be read.
std::unique_ptr<WatchKeys> open_watch_keys();

}  // namespace liguang::platform
