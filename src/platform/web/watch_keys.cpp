#include "platform/watch_keys.h"

namespace liguang::platform {

// The page has no keyboard of its own to read beside the game's.
std::unique_ptr<WatchKeys> open_watch_keys() { return nullptr; }

}  // namespace liguang::platform
