// The whole-screen expectation of the tests, held against a screen the game
// draws: it must fail on every difference a player would see, say where the
// first one is, and show both screens; and it must pass what looks the same.
#include <gtest/gtest.h>

#include <string>

#include "game_test.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "screen_expectation.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

const std::string start_of_level1 = R"(
{13:尝试着使用W,A,S,D控制角色进入大门吧!}

{10:墙墙墙墙墙墙墙墙墙墙}
{10:墙}我              {10:墙}
{10:墙  墙墙墙墙墙墙  墙}
{10:墙  墙墙墙墙墙墙  墙}
{10:墙            墙  墙}
{10:墙墙墙墙墙墙      墙}
{10:墙          墙墙  墙}
{10:墙墙墙墙墙        墙}
{10:墙}{9:门}        {10:墙墙墙墙}
{10:墙墙墙墙墙墙墙墙墙墙}
)";

// The block with its first `from` replaced by `to`.
std::string changed(const std::string& from, const std::string& to)
{
    std::string block = start_of_level1;
    block.replace(block.find(from), from.size(), to);
    return block;
}

class ScreenExpectationTest : public GameTest {
protected:
    const Screen& level1_start()
    {
        hide_story = 1;
        difficulty = 2;
        run([&] { case1(con); });
        return con.frames.at(0);
    }
};

TEST_F(ScreenExpectationTest, PassesTheScreenAsDrawnWithAnyNotationOfTheSameLook)
{
    const Screen& shown = level1_start();
    EXPECT_TRUE(shows_screen(shown, start_of_level1));
    // Marks may be split or written for white; blanks may sit in any mark
    // without a back colour; blanks at the end of a row may be left out.
    EXPECT_TRUE(shows_screen(shown, changed("{10:墙墙墙墙}", "{10:墙墙}{10:墙墙}")));
    EXPECT_TRUE(shows_screen(shown, changed("我              {10:墙}", "{7:我}{10:              墙}")));
    EXPECT_TRUE(shows_screen(shown, changed("{10:墙墙墙墙}\n", "{10:墙墙墙墙}      \n")));
    // What the game shows, written back in the notation, passes as well.
    std::string written;
    for (const std::string& row : notation(shown)) written += row + "\n";
    EXPECT_TRUE(shows_screen(shown, written));
}

TEST_F(ScreenExpectationTest, FailsOnEveryDifferenceAndSaysWhereTheFirstIs)
{
    struct Case {
        const char* what;
        std::string expected;
        std::string message;
    };
    const Case cases[] = {
        {"another colour", changed("{9:门}", "{10:门}"),
         "differs at row 10, column 2: expected \"门\" in 10, shown \"门\" in 9"},
        {"another character", changed("{10:墙}我", "{10:樯}我"),
         "differs at row 3, column 0: expected \"樯\" in 10, shown \"墙\" in 10"},
        {"white for a colour",
         changed("{13:尝试着使用W,A,S,D控制角色进入大门吧!}", "尝试着使用W,A,S,D控制角色进入大门吧!"),
         "differs at row 0, column 0: expected \"尝\" in 7, shown \"尝\" in 13"},
        {"a column to the right", changed("{10:墙}我", " {10:墙}我"),
         "differs at row 3, column 0: expected a blank in 7, shown \"墙\" in 10"},
        {"a character more at the end of a row",
         changed("{10:墙}我              {10:墙}", "{10:墙}我              {10:墙}x"),
         "differs at row 3, column 20: expected \"x\" in 7, shown nothing"},
        {"a row less", start_of_level1.substr(0, start_of_level1.rfind("{10:")),
         "differs at row 11, column 0: expected nothing, shown \"墙\" in 10"},
        {"a blank row more", start_of_level1 + "\n", "the screen has 12 rows, expected 13"},
        {"a mark left open", changed("{9:门}", "{9:门"), "expected row 10 has a mark with no closing brace"},
    };
    const Screen& shown = level1_start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ::testing::AssertionResult result = shows_screen(shown, c.expected);
        EXPECT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
    }
}

TEST_F(ScreenExpectationTest, TheFailureShowsBothScreensRowByRowAndMarksTheRowsThatDiffer)
{
    const Screen& shown = level1_start();
    const std::string message = shows_screen(shown, changed("{9:门}", "{10:门}")).message();
    EXPECT_NE(message.find("expected"), std::string::npos);
    EXPECT_NE(message.find(" | shown\n"), std::string::npos);
    // Row 10 differs: the expected wall and door in one mark, the shown door
    // in its own colour. Row 9 is the same on both sides.
    EXPECT_NE(message.find("  *  10 {10:墙门"), std::string::npos) << message;
    EXPECT_NE(message.find(" | {10:墙}{9:门        }{10:墙墙墙墙}\n"), std::string::npos) << message;
    EXPECT_NE(message.find("      9 {10:墙墙墙墙墙        墙}"), std::string::npos) << message;
    EXPECT_EQ(message.find("  *   9"), std::string::npos) << message;
}

// A blank shows its back colour and nothing of its text colour.
TEST_F(ScreenExpectationTest, ABlankCountsByItsBackColourAlone)
{
    color(con, bright_green);
    put(con, "  ");
    color(con, 71);  // white on red
    put(con, "  x");
    EXPECT_TRUE(shows_screen(con.screen, "  {71:  x}"));
    EXPECT_TRUE(shows_screen(con.screen, "{12:  }{71:  x}"));
    const ::testing::AssertionResult without_back = shows_screen(con.screen, "    {71:x}");
    EXPECT_FALSE(without_back);
    EXPECT_NE(std::string(without_back.message()).find("column 2: expected a blank in 7, shown a blank in 71"),
              std::string::npos)
        << without_back.message();
}

}  // namespace
}  // namespace liguang::testing
