/*
 * Checks the four-character save code in both directions and the file that holds it. The first
 * character stands for coins by its place in C_O_I_N, the second for progress, and the last two
 * pack achievement and purchase flags as bits. Writing goes through code_for, reading through
 * in_coin and char_change, which reports an unknown character on the console. The later tests call
 * output on the test's own folder and look at what remains there, including after a save that
 * fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_test.h"
#include "progress/save_code.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using SaveCodeTest = GameTest;

// Shared by the test that expects this line and the one that expects it to stay away.
const std::string read_error = "读入数据错误,请检查你的输入";

TEST(CoinAlphabet, HoldsTwentySixDistinctPrintableCharactersOfMixedKinds)
{
    ASSERT_EQ(C_O_I_N.size(), 26u);
    bool upper = false, lower = false, digit = false, punct = false;
    for (size_t i = 0; i < C_O_I_N.size(); ++i) {
        // The character functions below accept only values in the range of unsigned char, so a
        // plain char that is negative must be converted first.
        const unsigned char c = static_cast<unsigned char>(C_O_I_N[i]);
        EXPECT_TRUE(c > ' ' && c < 127) << i;
        // find gives the first place a character occurs, so it equals i only when no earlier
        // character is the same.
        EXPECT_EQ(C_O_I_N.find(C_O_I_N[i]), i) << "repeated: " << C_O_I_N[i];
        upper |= std::isupper(c) != 0;
        lower |= std::islower(c) != 0;
        digit |= std::isdigit(c) != 0;
        punct |= std::ispunct(c) != 0;
    }
    EXPECT_TRUE(upper && lower && digit && punct);
}

TEST_F(SaveCodeTest, WritesTheCodeOfAProgressRecord)
{
    struct Case {
        int coins, progress;
        std::vector<int> achievements, purchases;
        std::string code;
    };
    // Coins are divided by 10 and the rest dropped: 65 gives place 6. Progress 0 is '0', then 1 is
    // 'a' and 7 is 'g'. The first flag counts 1, the second 2 and the third 4, so achievements {0,
    // 1, 1} make 6 and purchases {1, 1} make 3.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, {0, 0}, std::string(1, C_O_I_N[0]) + "000"},
        {250, 7, {1, 1, 1}, {1, 0}, std::string(1, C_O_I_N[25]) + "g71"},
        {10, 1, {1, 0, 0}, {0, 0}, std::string(1, C_O_I_N[1]) + "a10"},
        {65, 3, {0, 0, 1}, {1, 1}, std::string(1, C_O_I_N[6]) + "c43"},
        {120, 5, {0, 1, 1}, {0, 1}, std::string(1, C_O_I_N[12]) + "e62"},
        // Past the alphabet's 250 coins the code keeps its last character.
        {270, 7, {0, 1, 0}, {0, 1}, std::string(1, C_O_I_N[25]) + "g22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_for(c.coins, c.progress, c.achievements, c.purchases), c.code) << c.coins;
}

TEST_F(SaveCodeTest, ReadsCoinsFromTheFirstCharacterExactly)
{
    for (size_t i = 0; i < C_O_I_N.size(); ++i)
        EXPECT_EQ(in_coin(std::string(1, C_O_I_N[i]) + "000"), static_cast<int>(i) * 10);
    // A character outside the alphabet, also the other case of a letter in it.
    const char lower_of_first = static_cast<char>(std::tolower(static_cast<unsigned char>(C_O_I_N[0])));
    // The check below needs a first character that is a capital whose small form is not in the
    // alphabet. If the alphabet changes, this stops the test rather than letting it check a valid
    // character.
    ASSERT_EQ(C_O_I_N.find(lower_of_first), std::string::npos);
    EXPECT_EQ(in_coin(std::string(1, lower_of_first) + "000"), 0);
    EXPECT_EQ(in_coin(" 000"), 0);
    EXPECT_EQ(in_coin(""), 0);
}

TEST_F(SaveCodeTest, ReadsAchievementAndPurchaseCharactersByTheirBits)
{
    struct Case {
        char character;
        int count;
        std::vector<int> flags;
    };
    // The lowest bit fills the first flag and bits beyond count are ignored: 'a' is 10, binary
    // 1010, whose low three bits give {0, 1, 0}, and '8' has only its fourth bit set, so three
    // flags stay 0. Letters read the same in either case.
    const Case cases[] = {
        {'a', 3, {0, 1, 0}}, {'A', 3, {0, 1, 0}}, {'8', 3, {0, 0, 0}}, {'7', 3, {1, 1, 1}},
        {'5', 3, {1, 0, 1}}, {'f', 2, {1, 1}},    {'F', 2, {1, 1}},    {'4', 2, {0, 0}},
        {'3', 2, {1, 1}},    {'1', 2, {1, 0}},    {'e', 2, {0, 1}},
    };
    for (const Case& c : cases) {
        // Filled with 9, which no case expects, so a flag that was never written shows up.
        std::vector<int> flags(static_cast<size_t>(c.count), 9);
        char_change(c.character, flags.data(), c.count, con);
        EXPECT_EQ(flags, c.flags) << c.character;
    }
    EXPECT_EQ(con.screen.row_of(read_error), -1);
    EXPECT_TRUE(con.sleeps.empty());
}

TEST_F(SaveCodeTest, UnknownCharacterShowsTheErrorForOneSecondAndClearsTheFlags)
{
    for (char unknown : {'x', 'G', '\0', ' ', '#'}) {
        // The console is shared by all the characters, so an error line or a wait left from the
        // one before would count for the next.
        con.clear();
        con.sleeps.clear();
        // Set beforehand, so the zeros below show that the flags were cleared and not merely left
        // alone.
        int flags[3] = {1, 1, 1};
        char_change(unknown, flags, 3, con);
        EXPECT_EQ(flags[0] + flags[1] + flags[2], 0) << unknown;
        EXPECT_EQ(con.screen.row(0), read_error);
        EXPECT_EQ(con.screen.attr_of(0, read_error), bright_red);
        EXPECT_EQ(con.sleeps, std::vector<int>{1000});
        EXPECT_EQ(con.attr, white);
    }
}

TEST_F(SaveCodeTest, CoinAwardPrintsAnEmptyLineThenTheAmountInDarkYellow)
{
    coin = 30;
    get_coin(con, 20);
    EXPECT_EQ(con.screen.row(0), "");
    EXPECT_EQ(con.screen.row(1), "恭喜获得:[金币]x20");
    EXPECT_EQ(con.screen.attr_of(1, "恭喜获得:[金币]x20"), dark_yellow);
    EXPECT_EQ(con.attr, dark_yellow) << "dark yellow stays in force";
    EXPECT_EQ(coin, 50);
}

TEST_F(SaveCodeTest, UserdataHoldsOnlyTheLastCodeWithNoLineEnd)
{
    output(con, "Qa10");
    output(con, "mb20");
    EXPECT_EQ(file("userdata.txt"), "mb20");
    EXPECT_FALSE(has_file("userdata.txt.tmp"));
}

std::vector<std::string> files_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveCodeTest, ASaveThatCannotTakeThePlaceLeavesNothingOfItself)
{
    // A file cannot replace a folder, so the save fails at its last step. Listing the whole folder
    // afterwards catches a leftover under any name.
    std::filesystem::create_directory(dir / "userdata.txt");
    output(con, "mb20");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "userdata.txt"));
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"userdata.txt"});
}

TEST_F(SaveCodeTest, WhatLiesWhereAnOlderGameKeptItsTemporaryFileIsLeftAlone)
{
    // A file or a folder of that name never receives the code nor takes
    // the save's place.
    output(con, "Qa10");
    write_file("userdata.txt.tmp", "another program's file");
    output(con, "mb20");
    EXPECT_EQ(file("userdata.txt"), "mb20");
    EXPECT_EQ(file("userdata.txt.tmp"), "another program's file");
    std::filesystem::remove(dir / "userdata.txt.tmp");
    std::filesystem::create_directory(dir / "userdata.txt.tmp");
    // A different code from the one already in the file, so the check shows that this save went
    // through with the folder in place.
    output(con, "Qa10");
    EXPECT_EQ(file("userdata.txt"), "Qa10");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"userdata.txt", "userdata.txt.tmp"}));
}

}  // namespace
}  // namespace liguang::testing
