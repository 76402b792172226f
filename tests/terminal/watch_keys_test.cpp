// The watcher's keys in what a terminal sends, through the game's own key
// decoder: plain bytes and kitty keyboard reports, releases left out, and
// a sequence split across reads kept whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansi/keys.h"
#include "platform/watch_keys.h"

namespace liguang::platform {
namespace {

// The watcher's keys in the bytes, fed to the decoder in these pieces, as
// a terminal sends them with the kitty keyboard protocol's true key state
// or without it.
std::vector<int> watch_keys_in(const std::vector<std::string>& pieces, bool true_state)
{
    KeyDecoder decoder;
    KeyState state;
    state.use_true_state(true_state);
    for (const std::string& piece : pieces) {
        for (const KeyEvent& event : decoder.feed(piece)) state.take(event);
    }
    std::vector<int> keys;
    while (auto press = state.end_wait()) {
        if (const int key = watch_key(*press)) keys.push_back(key);
    }
    return keys;
}

TEST(WatchKeys, TheKeysOfAReplayAreFoundInWhatTheTerminalSends)
{
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        bool true_state;
        std::vector<int> keys;
    };
    // clang-format off
    const Case cases[] = {
        {"plain keys", {" +-.q]["}, false, {' ', '+', '-', '.', 'q', ']', '['}},
        {"the unshifted plus and a capital Q", {"=Q"}, false, {'+', 'q'}},
        {"Ctrl+C", {"\x03"}, false, {watch_ctrl_c}},
        {"Home and End, legacy and in application mode", {"\x1b[H\x1b[4~\x1bOH\x1b[F"}, false,
         {watch_home, watch_end, watch_home, watch_end}},
        {"other keys and escape sequences", {"wasd\x1b[A\x1bOP\r"}, false, {}},
        {"kitty presses", {"\x1b[32u\x1b[43u\x1b[46;1u\x1b[113;1:1u\x1b[93u"}, true, {' ', '+', '.', 'q', ']'}},
        {"kitty Shift+= is +", {"\x1b[61;2u"}, true, {'+'}},
        {"kitty repeats count, releases do not", {"\x1b[45;1:2u\x1b[45;1:3u"}, true, {'-'}},
        {"kitty Ctrl+C", {"\x1b[99;5u"}, true, {watch_ctrl_c}},
        {"kitty Ctrl with another key", {"\x1b[113;5u"}, true, {}},
        {"kitty Home and End", {"\x1b[1;1:1H\x1b[1;1:1F"}, true, {watch_home, watch_end}},
        {"a kitty press split across reads", {"\x1b[11", "3u"}, true, {'q'}},
        {"a kitty press split after its escape", {"\x1b", "[43;1:1u"}, true, {'+'}},
        {"a legacy End split across reads", {"\x1b[4", "~"}, false, {watch_end}},
        {"a sequence still open at the end", {"q\x1b[12"}, false, {'q'}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(watch_keys_in(c.pieces, c.true_state), c.keys) << c.what;
}

}  // namespace
}  // namespace liguang::platform
