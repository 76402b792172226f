/*
 * Checks how story text is typed out byte by byte, how it is skipped, and how the title banner,
 * the waits and the key chords behave. The fake console records pauses and advances its own clock,
 * so timing is compared as exact numbers without real waiting. Several tests put a character after
 * the call under test, because where it lands shows whether a line end was written. Chord tests
 * need press and then wait_key, which makes the queued keys count as held.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "game_test.h"
#include "text/narration.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using NarrationTest = GameTest;

// Adds up the pauses, for tests where the whole time matters and not how it is divided.
int total(const std::vector<int>& sleeps) { return std::accumulate(sleeps.begin(), sleeps.end(), 0); }

TEST_F(NarrationTest, SpacesBreakLinesAndTheTextEndsWithALineEndInWhite)
{
    print("你好 世界", con);
    EXPECT_EQ(con.screen.text(), (std::vector<std::string>{"你好", "世界"}));
    EXPECT_EQ(con.screen.attr_of(0, "你好"), bright_magenta);
    EXPECT_EQ(con.screen.attr_of(1, "世界"), bright_magenta);
    EXPECT_EQ(con.attr, white);
    put(con, "下");
    EXPECT_EQ(con.screen.row(2), "下") << "the final line end";
}

TEST_F(NarrationTest, EveryByteTakesThirtyMillisecondsOnASchedule)
{
    struct Case {
        std::string text;
        int bytes;
        int nominal_ms;
    };
    // A Chinese character counts as two bytes, so the third text has 2 + 1 + 2 = 5 bytes and takes
    // 150 ms. The star adds its 2000 ms pause to the usual 30: 3 * 30 + 2000 = 2090.
    const Case cases[] = {
        {"", 0, 0},
        {"ab", 2, 60},
        {"你 好", 5, 150},
        {"a*b", 3, 2090},
    };
    for (const Case& c : cases) {
        con.sleeps.clear();
        // Starting from zero lets the clock itself be compared with the time of a single text.
        con.clock_ms = 0;
        print(c.text, con);
        EXPECT_EQ(total(con.sleeps), c.nominal_ms) << c.text;
        EXPECT_EQ(con.clock_ms, c.nominal_ms) << c.text;
    }
}

TEST_F(NarrationTest, AStarPausesTwoSecondsAndShowsNothing)
{
    print("一*二", con);
    EXPECT_EQ(con.screen.row(0), "一二");
    // Two bytes at 30, then the star's long pause followed by its own 30, then two more bytes:
    // 2150 ms in all.
    EXPECT_EQ(con.sleeps, (std::vector<int>{30, 30, 2000, 30, 30, 30}));
}

TEST_F(NarrationTest, AnEmptyTextWritesOnlyTheLineEnd)
{
    print("", con);
    put(con, "x");
    EXPECT_EQ(con.screen.text(), (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(con.attr, white);
}

TEST_F(NarrationTest, CtrlZTypedDuringTheStorySkipsTheRestWithoutALineEnd)
{
    // The skip is noticed after the first byte, which is half of a character. Its second half is
    // still written without a pause, or the console would be left with a broken character.
    con.press({"skip"});
    print("第一 第二", con);
    put(con, "后");
    EXPECT_EQ(con.screen.text(), std::vector<std::string>{"第后"})
        << "the skip after the first byte still completes its character";
    EXPECT_EQ(con.attr, white);
    EXPECT_EQ(con.sleeps, std::vector<int>{30});
    // The skip key is used up, so it cannot also answer the next wait.
    EXPECT_TRUE(con.pending.empty());
}

TEST_F(NarrationTest, CtrlZStillHeldFromTheLastWaitStopsAfterTheFirstByte)
{
    // Here the chord is not waiting in the queue but still down from an earlier wait, and that is
    // enough to stop the text.
    con.press({"Ctrl+Z"});
    con.wait_key();
    print("abc", con);
    EXPECT_EQ(con.screen.text(), std::vector<std::string>{"a"});
}

TEST_F(NarrationTest, OtherKeysTypedDuringTheStoryWaitForTheNextWait)
{
    con.press({"D"});
    print("abc", con);
    EXPECT_EQ(con.screen.row(0), "abc");
    ASSERT_EQ(con.pending.size(), 1u);
}

TEST_F(NarrationTest, TheTitleBannerHasItsOwnAttributePerCharacter)
{
    logo(con);
    EXPECT_EQ(con.screen.row(0), "◎新·砾光迷阵记◎");
    EXPECT_EQ(con.screen.row(1), "祝大家2026马年快乐!");
    // One value per character, two screen columns apart. The two circles at the ends differ, 110
    // and 97.
    const int attrs[] = {110, 109, 96, 97, 99, 110, 99, 97, 97};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(con.screen.attr(0, 2 * i), attrs[i]) << i;
    EXPECT_EQ(con.screen.attr_of(1, "祝大家2026马年快乐!"), 71);
    EXPECT_EQ(con.attr, white);
    put(con, "x");
    EXPECT_EQ(con.screen.row(2), "x");
}

TEST_F(NarrationTest, WaitTruncatesToWholeMilliseconds)
{
    // The four waits of the game, and one whose milliseconds have a fraction
    // close to the next whole one: truncated, never rounded.
    for (double seconds : {0.03, 1.0, 2.0, 3.0, 0.0019}) wait(con, seconds);
    EXPECT_EQ(con.sleeps, (std::vector<int>{30, 1000, 2000, 3000, 1}));
}

TEST_F(NarrationTest, ChordsNeedCtrlAndTheirLetterTogether)
{
    struct Case {
        std::string held;
        bool e, z, w, a, s, d, plain_s;
    };
    // A chord does not hide the plain key: Ctrl+S also reports S. Two chords can hold at once, as
    // with Ctrl+W+A, so a caller has to settle the order itself.
    const Case cases[] = {
        {"Ctrl", false, false, false, false, false, false, false},
        {"S", false, false, false, false, false, false, true},
        {"Ctrl+S", false, false, false, false, true, false, true},
        {"Ctrl+E", true, false, false, false, false, false, false},
        {"Ctrl+Z", false, true, false, false, false, false, false},
        {"Ctrl+W+A", false, false, true, true, false, false, false},
        {"Ctrl+D", false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        con.press({c.held});
        con.wait_key();
        EXPECT_EQ(Ctrl_E(con), c.e) << c.held;
        EXPECT_EQ(exit(con), c.z) << c.held;
        EXPECT_EQ(GUN_W(con), c.w) << c.held;
        EXPECT_EQ(GUN_A(con), c.a) << c.held;
        EXPECT_EQ(GUN_S(con), c.s) << c.held;
        EXPECT_EQ(GUN_D(con), c.d) << c.held;
        EXPECT_EQ(key(con, 'S'), c.plain_s) << c.held;
    }
    con.press({"Numpad4"});
    con.wait_key();
    EXPECT_FALSE(key(con, '4')) << "the keypad's digit is not the digit key";
}

}  // namespace
}  // namespace liguang::testing
