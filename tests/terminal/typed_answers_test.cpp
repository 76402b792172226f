// The typed answer's helpers: the bytes typed ahead in raw mode, edited as
// a cooked terminal would, and split into one answer a read; the keys a
// cooked terminal acts on itself, turned off while an answer is typed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/typed_answers.h"

namespace liguang::testing {
namespace {

// Each case gives the raw bytes and what is left of them. Backspace removes a character, not a
// byte: the three bytes e4 b8 ad go with a single 7f. Enter arrives as CR in raw mode and becomes
// a line feed.
TEST(TypedAhead, EditedAsACookedTerminalWould)
{
    struct Case {
        const char* name;
        std::string raw, kept;
    };
    // clang-format off
    const Case cases[] = {
        {"plain letters", "Qf01", "Qf01"},
        {"Backspace takes back a letter", "Qx\x7f" "f01", "Qf01"},
        {"Ctrl+H takes back a letter", "Qx\x08" "f01", "Qf01"},
        {"Backspace takes back a whole character", "Q\xe4\xb8\xad\x7f" "f", "Qf"},
        {"Backspace on nothing", "\x7f\x7fQ", "Q"},
        {"Enter ends a line", "Qf01\r0\r", "Qf01\n0\n"},
        {"line feed ends a line", "Qf01\n", "Qf01\n"},
        {"control bytes are dropped", "Q\x01\x1a" "f\x03", "Qf"},
        {"a tab stays", "Q\tf", "Q\tf"},
        {"arrows are dropped", "Q\x1b[D\x1bOAf", "Qf"},
        {"a late cursor-position answer is dropped", "\x1b[1;2RQf01\r", "Qf01\n"},
        {"a late device-attributes answer is dropped", "Q\x1b[?62;22cf", "Qf"},
        {"a kitty key report is dropped", "Q\x1b[100;1:3uf", "Qf"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(platform::edited(c.raw), c.kept) << c.name;
}

// Presses no wait took are typed ahead of an answer: what each typed, from
// the bytes the key decoder made it of.
TEST(TypedAhead, WhatAPressTyped)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string typed;
    };
    const Case cases[] = {
        {"a letter as sent, its case kept", "q", "q"},
        {"a Chinese character as sent", "\xe4\xb8\xad", "\xe4\xb8\xad"},
        {"a kitty digit", "\x1b[55u", "7"},
        {"a kitty letter, without Shift", "\x1b[113u", "q"},
        {"a kitty Enter", "\x1b[13u", "\r"},
        {"a kitty Backspace", "\x1b[127u", "\x7f"},
        {"a kitty Ctrl chord types nothing", "\x1b[122;5u", ""},
        {"an arrow types nothing", "\x1b[A", ""},
    };
    for (const Case& c : cases) {
        platform::KeyDecoder decoder;
        const std::vector<platform::KeyEvent> events = decoder.feed(c.bytes);
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(platform::typed_by(c.bytes, events.front()), c.typed) << c.name;
    }
}

// The line end counts towards the size and is part of the answer. With size 3, "Qf01\n" gives
// "Qf0" and leaves "1\n" for the next read. Text without a line end is handed over as it is.
TEST(TypedAhead, EachReadTakesOneLineAtMostItsSize)
{
    struct Case {
        const char* name;
        std::string typed;
        size_t size;
        std::string answer, rest;
    };
    const Case cases[] = {
        {"one line", "Qf01\n", 512, "Qf01\n", ""},
        {"two lines", "Qf01\n0\n", 512, "Qf01\n", "0\n"},
        {"no line end yet", "Qf", 512, "Qf", ""},
        {"a line longer than the read", "Qf01\n", 3, "Qf0", "1\n"},
        {"nothing", "", 512, "", ""},
    };
    for (const Case& c : cases) {
        // A copy, because first_answer removes the answer from the string it is given and the
        // cases are const.
        std::string typed = c.typed;
        EXPECT_EQ(platform::first_answer(typed, c.size), c.answer) << c.name;
        EXPECT_EQ(typed, c.rest) << c.name;
    }
}

// The mode is set on a pseudo-terminal and read back: what the terminal
// holds, not what the game asked for.
TEST(TypedAnswerMode, TerminalKeysTurnedOffWhereTheSystemHasThem)
{
    const int main_side = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(main_side, 0);
    ASSERT_EQ(grantpt(main_side), 0);
    ASSERT_EQ(unlockpt(main_side), 0);
    const int terminal = open(ptsname(main_side), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    struct Key {
        const char* name;
        int index;
        cc_t typed;
        bool kept;
    };
    const Key keys[] = {
        {"Ctrl+C ends the game", VINTR, 0x03, true},
        {"Ctrl+Z", VSUSP, 0x1a, false},
#ifdef VDSUSP
        {"Ctrl+Y", VDSUSP, 0x19, false},
#endif
#ifdef VSTATUS
        {"Ctrl+T", VSTATUS, 0x14, false},
#endif
#ifdef VDISCARD
        {"Ctrl+O", VDISCARD, 0x0f, false},
#endif
    };
    termios mode{};
    ASSERT_EQ(tcgetattr(terminal, &mode), 0);
    for (const Key& key : keys) mode.c_cc[key.index] = key.typed;
    platform::turn_off_terminal_keys(mode);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &mode), 0);
    termios held{};
    ASSERT_EQ(tcgetattr(terminal, &held), 0);
    for (const Key& key : keys)
        EXPECT_EQ(held.c_cc[key.index], key.kept ? key.typed : cc_t(_POSIX_VDISABLE)) << key.name;
    close(terminal);
    close(main_side);
}

}  // namespace
}  // namespace liguang::testing
