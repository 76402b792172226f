#include <gtest/gtest.h>

#include "game_test.h"
#include "progress/save_code.h"
#include "progress/state.h"

namespace liguang::testing {
namespace {

using SaveCodeTest = GameTest;

TEST(CoinAlphabet, HoldsTwentySixDistinctPrintableCharacters)
{
    ASSERT_EQ(C_O_I_N.size(), 26u);
    for (size_t i = 0; i < C_O_I_N.size(); ++i) {
        EXPECT_TRUE(C_O_I_N[i] > ' ' && C_O_I_N[i] < 127) << i;
        EXPECT_EQ(C_O_I_N.find(C_O_I_N[i]), i) << "repeated: " << C_O_I_N[i];
    }
}

TEST_F(SaveCodeTest, WritesTheCodeOfAProgressRecord)
{
    struct Case {
        int coins, progress;
        std::vector<int> achievements, purchases;
        std::string code;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0}, {0, 0}, std::string(1, C_O_I_N[0]) + "000"},
        {250, 7, {1, 1, 1}, {1, 0}, std::string(1, C_O_I_N[25]) + "g71"},
        {10, 1, {1, 0, 0}, {0, 0}, std::string(1, C_O_I_N[1]) + "a10"},
        {60, 3, {0, 0, 1}, {1, 1}, std::string(1, C_O_I_N[6]) + "c43"},
        {270, 7, {0, 1, 0}, {0, 1}, std::string(1, C_O_I_N[25]) + "g22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_for(c.coins, c.progress, c.achievements, c.purchases), c.code) << c.coins;
}

}  // namespace
}  // namespace liguang::testing
