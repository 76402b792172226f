// The watcher's keys in a terminal's bytes, plain and as kitty keyboard
// reports, releases left out.
#include <gtest/gtest.h>

#include <string>

#include "recording/watch_key_bytes.h"

namespace liguang::recording {
namespace {

TEST(WatchKeys, TheKeysOfAReplayAreFoundInWhatTheTerminalSends)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string keys;
    };
    // In a kitty report the number before the semicolon is the key's character code, and after it
    // come one plus the modifier bits and the event kind. So 113;5 is q with Ctrl (1 + 4) and
    // gives nothing, while 45;1:2 is a repeated minus and 45;1:3 its release.
    const Case cases[] = {
        {"plain keys", " +-.q", " +-.q"},
        {"the unshifted plus and a capital Q", "=Q", "+q"},
        {"Ctrl+C", "\x03", "\x03"},
        {"other keys and escape sequences", "wasd\x1b[A\x1bOP\r", ""},
        {"kitty presses", "\x1b[32u\x1b[43u\x1b[46;1u\x1b[113;1:1u", " +.q"},
        {"kitty repeats count, releases do not", "\x1b[45;1:2u\x1b[45;1:3u", "-"},
        {"kitty Ctrl+C", "\x1b[99;5u", "\x03"},
        {"kitty Ctrl with another key", "\x1b[113;5u", ""},
        {"a sequence cut at the end", "q\x1b[12", "q"},
    };
    // The case's name is printed on failure, as the bytes alone are hard to read.
    for (const Case& c : cases) EXPECT_EQ(watch_keys_in(c.bytes), c.keys) << c.what;
}

}  // namespace
}  // namespace liguang::recording
