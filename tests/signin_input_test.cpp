// Bad input at the sign-in: every printable character typed at each place of
// a save code whose other three characters are sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "game_test.h"
#include "platform/forwarding_console.h"
#include "progress/save_code.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "text/services.h"
#include "text/typed.h"

namespace liguang::testing {
namespace {

const std::string data_error = "读入数据错误,请检查你的输入";
const std::string code_error = "读入存档码错误,代码:0x01";

// What one sign-in left behind.
struct Outcome {
    int status = -1;  // exit status, -1 when the sign-in returned
    int coins = 0;
    int progress = 0;
    std::array<int, 3> achievements{};
    std::array<int, 2> purchases{};
    int data_errors = 0;  // rows showing the data error, all in bright red
    bool code_error_shown = false;
    std::vector<int> sleeps;
    int ly = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << "{status " << o.status << ", coins " << o.coins << ", progress " << o.progress << ", ac "
              << o.achievements[0] << o.achievements[1] << o.achievements[2] << ", shop " << o.purchases[0]
              << o.purchases[1] << ", data errors " << o.data_errors << ", code error " << o.code_error_shown
              << ", sleeps " << o.sleeps.size() << ", ly " << o.ly << "}";
}

// Counts the rows that show `text`; a row showing it in another colour
// counts as -100, so a wrong colour never passes as a right count.
int rows_showing(const Screen& screen, const std::string& text)
{
    int count = 0;
    for (int r = 0; r < screen.height(); ++r)
        if (screen.row(r) == text) count += screen.attr_of(r, text) == bright_red ? 1 : -100;
    return count;
}

// A console whose reads bring what was typed at most `piece` bytes at a
// time, as a terminal brings a long line.
class PiecesConsole : public ScriptedConsole {
public:
    explicit PiecesConsole(std::size_t piece) : piece_(piece) {}
    std::string read_line() override
    {
        if (line_.empty()) line_ = ScriptedConsole::read_line();
        std::string taken = line_.substr(0, piece_);
        line_.erase(0, piece_);
        return taken;
    }

private:
    std::size_t piece_;
    std::string line_;
};

class SigninInputTest : public GameTest {
protected:
    Outcome sign_in(const std::string& typed, std::size_t piece = platform::typed_read_limit)
    {
        reset_state();
        PiecesConsole fresh(piece);
        fresh.type(typed);
        Outcome o;
        try {
            read(fresh);
        } catch (const ProgramEnded& ended) {
            o.status = ended.status;
        }
        // The sign-in screen as the player last saw it: still there after a
        // code error, else the screen that the loading line replaced.
        const Screen& seen = o.status >= 0 ? fresh.screen : fresh.wiped.at(1);
        o.coins = coin;
        o.progress = cs[1];
        o.achievements = {ac[0], ac[1], ac[2]};
        o.purchases = {shop[0], shop[1]};
        o.data_errors = rows_showing(seen, data_error);
        o.code_error_shown = rows_showing(seen, code_error) == 1;
        o.sleeps = fresh.sleeps;
        o.ly = ly;
        return o;
    }
};

// The meaning of a character in the achievement and purchase places: a hex
// digit of either case, or -1.
int hex_value(char c)
{
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(std::string(1, c), nullptr, 16);
}

TEST_F(SigninInputTest, EveryPrintableCharacterAtEachPlaceOfTheCode)
{
    // 120 coins, progress 3, achievements 1 0 1, the gun bought.
    const std::string sound = code_for(120, 3, {1, 0, 1}, {1, 0});
    const Outcome sound_outcome = sign_in(sound + "\n0\n");
    ASSERT_EQ(sound_outcome, (Outcome{-1, 120, 3, {1, 0, 1}, {1, 0}, 0, false, {}, 0}));

    for (int place = 0; place < 4; ++place) {
        for (char c = '!'; c <= '~'; ++c) {
            std::string code = sound;
            code[static_cast<size_t>(place)] = c;
            Outcome expected = sound_outcome;
            switch (place) {
            case 0: {
                const size_t index = C_O_I_N.find(c);
                expected.coins = index == std::string::npos ? 0 : static_cast<int>(index) * 10;
                break;
            }
            case 1: {
                const std::string progress_alphabet = "0abcdefg";
                const size_t index = progress_alphabet.find(c);
                if (index == std::string::npos) {
                    expected.status = 1;
                    expected.progress = 0;  // never read
                    expected.code_error_shown = true;
                    expected.sleeps = {1000};
                } else {
                    expected.progress = static_cast<int>(index);
                }
                break;
            }
            case 2:
            case 3: {
                const int n = hex_value(c);
                if (n < 0) {
                    expected.data_errors = 1;
                    expected.sleeps = {1000};
                }
                const int bits = std::max(n, 0);
                if (place == 2)
                    expected.achievements = {bits & 1, (bits >> 1) & 1, (bits >> 2) & 1};
                else
                    expected.purchases = {bits & 1, (bits >> 1) & 1};
                break;
            }
            }
            EXPECT_EQ(sign_in(code + "\n0\n"), expected) << "code " << code << " (place " << place << ")";
        }
    }
}

// A space ends the code as it is typed, so what follows it is read as the
// network answer or ignored.
TEST_F(SigninInputTest, ASpaceAtEachPlaceOfTheCodeCutsItShort)
{
    const std::string sound = code_for(120, 3, {1, 0, 1}, {1, 0});
    ASSERT_EQ(sound.substr(1), "c51");
    struct Case {
        int place;
        Outcome expected;
    };
    const Case cases[] = {
        // " c51": the leading space is skipped; "c" is no coin, "5" is no
        // progress, "1" gives the first achievement, the purchase is missing.
        {0, {1, 0, 0, {1, 0, 0}, {0, 0}, 1, true, {1000, 1000}, 0}},
        // A one-character code: both flag characters missing, then no progress.
        {1, {1, 120, 0, {0, 0, 0}, {0, 0}, 2, true, {1000, 1000, 1000}, 0}},
        // Two characters: both flags missing; the "1" after the space answers
        // the network question.
        {2, {-1, 120, 3, {0, 0, 0}, {0, 0}, 2, false, {1000, 1000}, 1}},
        // Three characters: the purchase character is missing.
        {3, {-1, 120, 3, {1, 0, 1}, {0, 0}, 1, false, {1000}, 0}},
    };
    for (const Case& c : cases) {
        std::string typed = sound;
        typed[static_cast<size_t>(c.place)] = ' ';
        EXPECT_EQ(sign_in(typed + "\n0\n"), c.expected) << "typed [" << typed << "]";
    }
}

TEST_F(SigninInputTest, ControlCharactersAreDroppedFromTypedAnswers)
{
    const std::string sound = code_for(120, 3, {1, 0, 1}, {1, 0});
    const Outcome expected = sign_in(sound + "\n1\n");
    ASSERT_EQ(expected.ly, 1);
    const std::string typed[] = {
        "\x1a" + sound + "\n1\n",                                     // Ctrl+Z, the game's key, by habit
        sound.substr(0, 2) + "\x1a\x03" + sound.substr(2) + "\n1\n",  // in the middle of the code
        sound + "\x1a\n\x1a" + "1\n",                                 // before the line ends, and after
        std::string(1, '\0') + sound + "\n\x05" + "1\x7f" + "1\n",    // NUL; Backspace takes back a digit
        "x\x7f" + sound + "\n1\n",                                    // Backspace takes back a character
        sound + "\t1\n",                                              // a tab still parts two answers
    };
    for (const std::string& t : typed) EXPECT_EQ(sign_in(t), expected) << ::testing::PrintToString(t);
}

TEST_F(SigninInputTest, WhatFollowsTheNetworkAnswerOnItsLineIsNoLaterAnswer)
{
    const std::string sound = code_for(120, 3, {1, 0, 1}, {1, 0});
    const std::string again = code_for(30, 1);
    reset_state();
    ScriptedConsole player;
    // "0 (no)", then the console's T signs in again with the next line.
    player.type(sound + "\n0 (no)\n" + again + "\n0\n");
    read(player);
    EXPECT_EQ(coin, 120);
    read(player);
    EXPECT_EQ(coin, 30);
    EXPECT_EQ(cs[1], 1);
    EXPECT_LT(player.screen.row_of(code_error), 0);
}

TEST_F(SigninInputTest, AnswersThatComeInPiecesReadAsWhenTheyCameWhole)
{
    const std::string sound = code_for(120, 3, {1, 0, 1}, {1, 0});
    const std::string typed_cases[] = {
        sound + "\n1\n",
        sound + " 1\n",
        "\n \n\t" + sound + "\n\n  1 and more\n",
        "x\x7f" + sound + "\x1a\n\x05" + "1\x7f" + "1\n",
    };
    for (const std::string& typed : typed_cases) {
        const Outcome whole = sign_in(typed);
        EXPECT_EQ(whole.status, -1) << typed;
        EXPECT_EQ(whole.coins, 120) << typed;
        EXPECT_EQ(whole.ly, 1) << typed;
        for (std::size_t piece : {1, 2, 3, 5})
            EXPECT_EQ(sign_in(typed, piece), whole) << "typed [" << typed << "] in pieces of " << piece;
    }
}

TEST_F(SigninInputTest, WhatIsLeftOfALineAnswersOnlyOnItsOwnConsole)
{
    ScriptedConsole first, second;
    first.type("ABCD 7\n");
    second.type("WXYZ 9\n");
    EXPECT_EQ(read_word(first), "ABCD");
    EXPECT_EQ(read_word(second), "WXYZ");
    bool ok = false;
    EXPECT_EQ(read_number(first, ok), 7);
    EXPECT_EQ(read_number(second, ok), 9);
    EXPECT_TRUE(ok);
}

// The notice's page area and a recording wrap the console they are handed:
// an answer asked through the wrapper and the next one asked without it
// read on in the same line.
TEST_F(SigninInputTest, WhatIsLeftOfALineAnswersThroughAWrapperToo)
{
    ScriptedConsole player;
    player.type("ABCD 7 XYZ\nWXYZ\n");
    platform::ForwardingConsole wrapper(player);
    EXPECT_EQ(read_word(wrapper), "ABCD");
    bool ok = false;
    EXPECT_EQ(read_number(player, ok), 7);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_word(wrapper), "WXYZ") << "the number dropped the rest of its line";
}

TEST_F(SigninInputTest, TheCodeAndTheAnswerStillShareALine)
{
    const std::string sound = code_for(120, 3, {1, 0, 1}, {1, 0});
    const Outcome o = sign_in(sound + " 1\n");
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.coins, 120);
    EXPECT_EQ(o.ly, 1);
}

}  // namespace
}  // namespace liguang::testing
