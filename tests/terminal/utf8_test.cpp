// The one rule by which every part of the game reads UTF-8: a well-formed
// sequence is its code point; anything else is one bad byte, U+FFFD, and
// reading goes on at the next byte. And Backspace over a UTF-8 answer.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace liguang::testing {
namespace {

using platform::decode_utf8;

// A bad sequence has length 1 whatever follows it, so a caller stepping by length still finds the
// next good character: past the first byte of E4 E4 B8 AD, the rest reads as U+4E2D. The valid
// flag is checked as well because the well-formed bytes EF BF BD also decode to U+FFFD.
TEST(Utf8, EachSequenceReadByOneRule)
{
    struct Case {
        const char* name;
        std::string bytes;
        char32_t point;
        std::size_t length;
        bool valid;
    };
    // The last four cases have the right number of trail bytes and fail only by value: E0 80 AF
    // would give U+002F, F0 8F BF BF U+FFFF, ED A0 80 U+D800, and F4 90 80 80 0x110000, one past
    // the end.
    const Case cases[] = {
        {"ASCII", "Q", U'Q', 1, true},
        {"a control byte is ASCII", "\x1b", 0x1B, 1, true},
        {"two bytes", "\xc2\xa0", 0xA0, 2, true},
        {"three bytes", "\xe4\xb8\xad", U'中', 3, true},
        {"four bytes", "\xf0\x9f\x98\x80", 0x1F600, 4, true},
        {"only the first character is read", "\xe6\x88\x91Q", U'我', 3, true},
        {"the last code point", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4, true},
        {"a lone trail byte", "\x80", 0xFFFD, 1, false},
        {"C0 starts no sequence", "\xc0\x80", 0xFFFD, 1, false},
        {"C1 starts no sequence", "\xc1\xbf", 0xFFFD, 1, false},
        {"F5 and above start none", "\xf5\x80\x80\x80", 0xFFFD, 1, false},
        {"FF", "\xff", 0xFFFD, 1, false},
        {"cut short by the end", "\xe4\xb8", 0xFFFD, 1, false},
        {"cut short by ASCII", "\xe4Q\xad", 0xFFFD, 1, false},
        {"cut short by a lead byte", "\xe4\xe4\xb8\xad", 0xFFFD, 1, false},
        {"three bytes where two would do", "\xe0\x80\xaf", 0xFFFD, 1, false},
        {"four bytes where three would do", "\xf0\x8f\xbf\xbf", 0xFFFD, 1, false},
        {"a surrogate", "\xed\xa0\x80", 0xFFFD, 1, false},
        {"above the last code point", "\xf4\x90\x80\x80", 0xFFFD, 1, false},
    };
    for (const Case& c : cases) {
        const platform::Utf8Point read = decode_utf8(c.bytes);
        EXPECT_EQ(read.point, c.point) << c.name;
        EXPECT_EQ(read.length, c.length) << c.name;
        EXPECT_EQ(read.valid, c.valid) << c.name;
    }
}

// In E4 B8 the lead byte lacks its third byte and counts as one; the B8 left over is a lone trail
// byte and counts as another.
TEST(Utf8, CodePointsCountEachBadByteAsOne)
{
    EXPECT_EQ(platform::utf8_code_points(""), 0U);
    EXPECT_EQ(platform::utf8_code_points("Q\xe4\xb8\xad"), 2U);
    EXPECT_EQ(platform::utf8_code_points("\xe4\xb8"), 2U);
}

// Erasing must agree with decoding about where the last character starts. A cut sequence therefore
// goes one byte at a time: Q E4 B8 becomes Q E4, and a further Backspace is needed for the E4.
TEST(Utf8, BackspaceTakesTheLastCharacterWhole)
{
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"a letter", "Qf", "Q"},
        {"a character of three bytes", "Q\xe4\xb8\xad", "Q"},
        {"a character of four bytes", "\xf0\x9f\x98\x80", ""},
        {"a lone trail byte is one bad byte", "Q\xe4\xb8\xad\x80", "Q\xe4\xb8\xad"},
        {"a cut sequence loses its last byte", "Q\xe4\xb8", "Q\xe4"},
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        platform::erase_last_character(text);
        EXPECT_EQ(text, c.after) << c.name;
    }
}

}  // namespace
}  // namespace liguang::testing
