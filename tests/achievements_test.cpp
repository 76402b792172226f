/*
 * Opens the achievements list on a scripted console and compares the recorded frames with the
 * expected ones. The first test sets three flags, then joins the expected screen from one text per
 * entry and state. The second enters through the home screen and looks at what a key that closes
 * the list does there afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_test.h"
#include "menus/home.h"
#include "menus/screens.h"
#include "progress/state.h"
#include "screen_expectation.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using AchievementsTest = GameTest;

// The entries as the list shows them: the title in bright green (10) when
// unlocked, grey (8) when locked, the text in white.
const std::string math_unlocked = R"({10:成就1:[数学天才!]}
获得难度:简单
获得条件:在第四关内使用电视收听铎叔的发言
描述:谁教你这么计算的???
)";
const std::string math_locked = R"({8:成就1:[数学天才!]}
获得难度:简单
获得条件:-
描述:-
该成就暂未解锁,快去冒险模式探险吧!
)";
const std::string chase_unlocked = R"({10:成就2:[极限拉扯I]}
获得难度:中等
获得条件:在第五关触发机制怪并在追逐中成功抵达终点
描述:都说怪物很厉害,原来不过如此!
)";
const std::string chase_locked = R"({8:成就2:[极限拉扯I]}
获得难度:中等
获得条件:-
描述:-
该成就暂未解锁,快去冒险模式探险吧!
)";
const std::string money_unlocked = R"({10:成就3:['钞'能力的力量!]}
获得难度:中等
获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物
描述:怪物:难道这就是钞能力的火力吗...
)";
const std::string money_locked = R"({8:成就3:['钞'能力的力量!]}
获得难度:中等
获得条件:-
描述:-
该成就暂未解锁,快去自行探索吧!
)";

TEST_F(AchievementsTest, ShowsEachEntryUnlockedOrLocked)
{
    struct Case {
        int flags[3];
        std::string entries[3];
    };
    // The two mixed rows give the middle entry the opposite state of its neighbours, so an entry
    // that read the flag next to its own would show the wrong text.
    const Case cases[] = {
        {{0, 0, 0}, {math_locked, chase_locked, money_locked}},
        {{1, 0, 1}, {math_unlocked, chase_locked, money_unlocked}},
        {{0, 1, 0}, {math_locked, chase_unlocked, money_locked}},
        {{1, 1, 1}, {math_unlocked, chase_unlocked, money_unlocked}},
    };
    for (const Case& c : cases) {
        cls(con);
        for (int i = 0; i < 3; ++i) ac[i] = c.flags[i];
        // Drops the frames of the case before, so that frames[0] below is this case's list.
        con.frames.clear();
        con.press({"Space"});
        ASSERT_TRUE(run([&] { atimet(con); }));
        ASSERT_EQ(con.frames.size(), 1u) << "one key closes the list";
        EXPECT_TRUE(shows_screen(con.frames[0], "{9:成就列表(3)}\n" + c.entries[0] + c.entries[1] + c.entries[2] +
                                                    "\n"
                                                    "按任意键返回首页\n"))
            << c.flags[0] << c.flags[1] << c.flags[2];
        EXPECT_EQ(con.attr, white);
    }
}

TEST_F(AchievementsTest, OpensWithNineAndHandsAStillHeldKeyBackToTheHomeScreen)
{
    struct Case {
        const char* closing_key;
        bool shop_opens;
    };
    // S closes the list and is still held when the home screen goes on testing keys, so the shop
    // opens; Space and B lead nowhere further.
    const Case cases[] = {{"Space", false}, {"B", false}, {"S", true}};
    for (const Case& c : cases) {
        con.frames.clear();
        con.press({"9", c.closing_key});
        // The shop waits for a key of its own, and B lets home_pass return.
        if (c.shop_opens) con.press({"B"});
        ASSERT_TRUE(run([&] { home_pass(con); })) << c.closing_key;
        ASSERT_GE(con.frames.size(), 2u);
        EXPECT_EQ(con.frames[1].row(0), "成就列表(3)") << "the list is drawn on a cleared screen";
        EXPECT_EQ(con.frames.size(), c.shop_opens ? 3u : 2u) << c.closing_key;
        if (c.shop_opens) {
            EXPECT_GE(con.frames[2].row_of("嘟噜的良心商店-童叟无欺"), 0);
        }
    }
}

}  // namespace
}  // namespace liguang::testing
