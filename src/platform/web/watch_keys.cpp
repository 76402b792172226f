#include <emscripten.h>

#include "platform/watch_keys.h"

namespace liguang::platform {
namespace {

// The page's side is JavaScript, which the C++ formatter would garble.
// clang-format off
// The page gives the watcher's keys (from the keyboard or its buttons)
// while a replay plays.
EM_ASYNC_JS(int, page_watch_key, (int timeout_ms), { return await LiguangRecording.nextKey(timeout_ms); });
EM_JS(bool, page_has_watch_keys, (), { return typeof LiguangRecording !== "undefined"; });
// clang-format on

class PageWatchKeys : public WatchKeys {
public:
    int next(int timeout_ms) override { return page_watch_key(timeout_ms); }
};

}  // namespace

std::unique_ptr<WatchKeys> open_watch_keys(Console&)
{
    if (!page_has_watch_keys()) return nullptr;
    return std::make_unique<PageWatchKeys>();
}

}  // namespace liguang::platform
