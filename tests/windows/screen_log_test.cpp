// How far a screen reaches in the console's window, as the console wraps
// its lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/win32/screen_log.h"

namespace liguang::platform {

void PrintTo(const Reach& reach, std::ostream* out) { *out << reach.rows << " rows, " << reach.columns << " columns"; }

namespace {

// Reach is rows, then columns. The rows include the one the cursor ends on, so an empty log is
// already {1, 0}. Chinese characters take two columns: three of them and a colon make 7. A wide
// character that would start in column 80 moves down whole, which leaves the first row at 79.
TEST(ScreenLog, AScreenReachesTheRowsAndColumnsTheConsoleWouldGiveIt)
{
    struct Case {
        const char* what;
        std::wstring text;
        bool symbols_wide;
        Reach reach;
    };
    const std::wstring full_row(80, L'=');
    const Case cases[] = {
        {"nothing drawn", L"", true, {1, 0}},
        {"one line, cursor after it", L"存档码:", true, {1, 7}},
        {"a line end takes the cursor to the next row", L"第一行\n第二行\n", true, {3, 6}},
        {"a full row moves the cursor on by itself", full_row, true, {2, 80}},
        {"and its line end gives an empty row", full_row + L"\n", true, {3, 80}},
        {"a long line wraps", std::wstring(100, L'x'), true, {2, 80}},
        {"a wide character does not split at the edge", std::wstring(79, L'x') + L"墙", true, {2, 79}},
        {"symbols two columns wide", L"◎新·", true, {1, 6}},
        {"symbols one column wide, each with its space", L"◎ 新· ", false, {1, 6}},
    };
    // The attribute 7 plays no part in the measure; the width given to symbols does. "◎新·" is
    // 2+2+2 columns with wide symbols, and "◎ 新· " is 1+1+2+1+1 with narrow ones.
    for (const Case& c : cases) {
        ScreenLog log(c.symbols_wide);
        log.add(7, c.text);
        EXPECT_EQ(log.reach(80), c.reach) << c.what;
    }
}

// A window narrower than the screen wraps its lines into more rows: the
// size to ask for is still the screen's own.
TEST(ScreenLog, NeedsTheScreensOwnColumnsAndRowsWhateverTheWindowWraps)
{
    ScreenLog log;
    // In 50 columns each line of 80 splits into 50 and 30, so 20 lines fill 40 rows and the last
    // text sits on row 41. needs() counts unwrapped lines instead, 20 and 1.
    for (int i = 0; i < 20; ++i) log.add(7, std::wstring(80, L'x') + L"\n");
    log.add(7, L"按任意键继续游戏");
    EXPECT_EQ(log.reach(50), (Reach{41, 50})) << "as a 50-column window wraps it";
    EXPECT_EQ(log.needs(), (Reach{21, 80}));
    EXPECT_EQ(log.reach(50), (Reach{41, 50})) << "and the window's own wrapping again";
    ScreenLog short_lines;
    short_lines.add(7, L"第一行\n第二行很长");
    EXPECT_EQ(short_lines.needs(), (Reach{2, 10}));
}

// Neighbouring additions with the same attribute join into one piece, and a change of attribute
// starts a new one, here with the line end as its first character.
TEST(ScreenLog, KeepsTheTextInItsAttributesUntilTheClear)
{
    ScreenLog log;
    log.add(14, L"◎");
    log.add(14, L"新");
    log.add(7, L"\n按任意键继续游戏");
    ASSERT_EQ(log.pieces().size(), 2u);
    EXPECT_EQ(log.pieces()[0].attr, 14);
    EXPECT_EQ(log.pieces()[0].text, L"◎新");
    EXPECT_EQ(log.pieces()[1].attr, 7);
    EXPECT_EQ(log.reach(80), (Reach{2, 16}));
    log.clear();
    EXPECT_TRUE(log.pieces().empty());
    EXPECT_EQ(log.reach(80), (Reach{1, 0}));
}

}  // namespace
}  // namespace liguang::platform
