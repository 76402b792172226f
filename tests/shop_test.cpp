/*
 * Drives shop_list with scripted keys and holds the recorded console against the expected page,
 * colours, messages and pauses. The key lists and frame counts go together: there is one entry in
 * con.frames for each scripted press, while con.sleep_frames keeps the screen as it stood during a
 * pause. Purchases go through the globals coin and shop, which the tests set beforehand and read
 * back afterwards. The last test enters the shop from the home screen and follows a purchase into
 * the save file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test.h"
#include "menus/home.h"
#include "menus/screens.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using ShopTest = GameTest;

// The page as drawn with no coins. Row 5 holds the balance, so a whole-page comparison with this
// list holds only while coin is 0.
const std::vector<std::string> page_rows = {
    "◎新·砾光迷阵记◎",
    "祝大家2026马年快乐!",
    "嘟噜的良心商店-童叟无欺",
    "温馨提示:嘟噜的商店绝对非常非常良心且便宜,不骗人",
    "ps:你购买的商品只有在标注的适用关卡中才能使用!",
    "剩余金币:0",
    "",
    "商品1:[能量弹枪]",
    "能力值:C",
    "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!",
    "使用方法:按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人",
    "射程:很近(2格)",
    "价格:60金币",
    "适用关卡:1-5,1-7",
    "",
    "商品2:[能量护盾]",
    "能力值:B",
    "描述:新手必备的防御器具,让你进可攻,退可守!",
    "价格:60金币",
    "适用关卡:暂无",
};
// The first two are indexes into page_rows and must move with it. The page fills rows 0 to 19, and
// the answer to a key appears at row 21, below the page's last row.
constexpr int gun_row = 7;
constexpr int shield_row = 15;
constexpr int message_row = 21;

TEST_F(ShopTest, ShowsTheGoodsInTheirColours)
{
    con.press({"B"});
    ASSERT_TRUE(run([&] { shop_list(con); }));
    ASSERT_EQ(con.frames.size(), 1u);
    const Screen& page = con.frames[0];
    EXPECT_EQ(page.text(), page_rows);
    struct Span {
        int row;
        const char* text;
        int attr;
    };
    // A row drawn in several colours is split into one span per colour, as row 3 is into three,
    // because each lookup compares a single attribute.
    const Span spans[] = {
        {0, "新", 109},
        {2, "嘟噜的良心商店-童叟无欺", bright_blue},
        {3, "温馨提示:嘟噜的商店绝对", white},
        {3, "非常非常良心且便宜", bright_magenta},
        {3, ",不骗人", white},
        {4, "ps:你购买的商品只有在标注的适用关卡中才能使用!", white},
        {5, "剩余金币:0", dark_yellow},
        {8, "能力值:", white},
        {8, "C", red},
        {9, "描述:新手必备远程武器", white},
        {10, "使用方法:", white},
        {11, "射程:", white},
        {11, "很近(2格)", red},
        {12, "价格:", white},
        {12, "60金币", bright_green},
        {13, "适用关卡:1-5,1-7", white},
        {16, "能力值:", white},
        {16, "B", dark_yellow},
        {17, "描述:新手必备的防御器具,让你进可攻,退可守!", white},
        {18, "价格:", white},
        {18, "60金币", bright_green},
        {19, "适用关卡:暂无", white},
    };
    for (const Span& s : spans) EXPECT_EQ(page.attr_of(s.row, s.text), s.attr) << s.text;
}

TEST_F(ShopTest, TitleOfAGoodIsBrightCyanOnceItIsOwned)
{
    struct Case {
        int gun, shield;
    };
    // All four combinations are tried and both titles checked each time, so a title that followed
    // the other good's flag would fail.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        shop[0] = c.gun;
        shop[1] = c.shield;
        con.frames.clear();
        con.press({"B"});
        ASSERT_TRUE(run([&] { shop_list(con); }));
        const Screen& page = con.frames[0];
        EXPECT_EQ(page.attr_of(gun_row, "商品1:[能量弹枪]"), c.gun ? bright_cyan : grey) << c.gun << c.shield;
        EXPECT_EQ(page.attr_of(shield_row, "商品2:[能量护盾]"), c.shield ? bright_cyan : grey) << c.gun << c.shield;
    }
}

TEST_F(ShopTest, AnswersKeysOneAndTwoForASecondAndDrawsThePageAgain)
{
    struct Case {
        int coins, gun, shield;
        const char* keys;
        const char* message;
        int attr;
        int coins_after, gun_after;
    };
    // The cases pin the order of the checks: 50 coins with the gun already owned gives the
    // too-poor answer, so the price is tested before ownership. Exactly 60 coins is enough and
    // leaves 0, and 250 leaves 190. Key 2 gives the too-poor answer even with 250 coins, and with
    // 1 and 2 pressed together the gun is bought.
    const char* bought = "你成功买下了商品[能量弹枪]!";
    const char* too_poor = "金币不足,购买失败!";
    const char* owned = "你已经购买过这件商品了";
    // clang-format off
    const Case cases[] = {
        {60, 0, 0, "1", bought, bright_green, 0, 1},
        {250, 0, 0, "1", bought, bright_green, 190, 1},
        {50, 0, 0, "1", too_poor, red, 50, 0},
        {60, 1, 0, "1", owned, red, 60, 1},
        {250, 1, 1, "1", owned, red, 250, 1},
        {50, 1, 0, "1", too_poor, red, 50, 1},
        {250, 0, 0, "2", too_poor, red, 250, 0},
        {250, 0, 1, "2", too_poor, red, 250, 0},
        {0, 0, 0, "2", too_poor, red, 0, 0},
        {60, 0, 0, "1+2", bought, bright_green, 0, 1},
        {50, 0, 0, "2+1", too_poor, red, 50, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // shop_list changes these globals and the console keeps its records, so both are set anew
        // for each case; otherwise a purchase or pause from the case before would be counted here.
        coin = c.coins;
        shop[0] = c.gun;
        shop[1] = c.shield;
        con.frames.clear();
        con.sleep_frames.clear();
        con.sleeps.clear();
        // The second press is needed because an answered key leads to another pass of the page,
        // which waits for a key again.
        con.press({c.keys, "B"});
        const std::string label = std::to_string(c.coins) + " coins, gun " + std::to_string(c.gun) + ", " + c.keys;
        ASSERT_TRUE(run([&] { shop_list(con); })) << label;
        EXPECT_EQ(con.sleeps, std::vector<int>{1000}) << label;
        ASSERT_EQ(con.sleep_frames.size(), 1u) << label;
        const Screen& answered = con.sleep_frames[0];
        // Height 22 means that row 21 is the last one, so a second message below it would fail.
        EXPECT_EQ(answered.height(), message_row + 1) << label << ": one message, under the page";
        EXPECT_EQ(answered.row(message_row), c.message) << label;
        EXPECT_EQ(answered.attr_of(message_row, c.message), c.attr) << label;
        EXPECT_EQ(coin, c.coins_after) << label;
        EXPECT_EQ(shop[0], c.gun_after) << label;
        EXPECT_EQ(shop[1], c.shield) << label << ": the shield is never sold";

        ASSERT_EQ(con.frames.size(), 2u) << label;
        const Screen& next = con.frames[1];
        EXPECT_EQ(next.row(5), "剩余金币:" + std::to_string(c.coins_after)) << label;
        EXPECT_EQ(next.attr_of(gun_row, "商品1:[能量弹枪]"), c.gun_after ? bright_cyan : grey) << label;
        EXPECT_EQ(next.row(message_row), "") << label << ": the next pass clears the message";
    }
}

TEST_F(ShopTest, AnyOtherKeyLeavesAtOnce)
{
    // With 250 coins the gun is affordable, so a key wrongly taken as a purchase would show in
    // coin and shop. A single frame means that the page was not drawn a second time.
    for (const char* key : {"B", "Space", "3", "S", "Enter", "Ctrl+Z", "Numpad4"}) {
        coin = 250;
        con.frames.clear();
        con.press({key});
        ASSERT_TRUE(run([&] { shop_list(con); })) << key;
        EXPECT_EQ(con.frames.size(), 1u) << key;
        EXPECT_TRUE(con.sleeps.empty()) << key;
        EXPECT_EQ(coin, 250) << key;
        EXPECT_EQ(shop[0], 0) << key;
    }
}

TEST_F(ShopTest, GunBoughtFromTheHomeScreenIsInTheNextSaveCode)
{
    // 70 coins less the price of 60 leaves the 10 expected on the page and in the code. S opens
    // the shop, 1 buys, B goes back, and 0 is left for the second home pass, giving the frames
    // home, shop, shop again, home.
    coin = 70;
    cs[1] = 6;
    con.press({"S", "1", "B", "0"});
    ASSERT_TRUE(run([&] {
        home_pass(con);
        home_pass(con);
    }));
    ASSERT_EQ(con.frames.size(), 4u);
    EXPECT_GE(con.frames[1].row_of("嘟噜的良心商店-童叟无欺"), 0);
    EXPECT_EQ(con.frames[2].row(5), "剩余金币:10");
    EXPECT_EQ(shop[0], 1);
    EXPECT_EQ(file("userdata.txt"), code_for(10, 6, {0, 0, 0}, {1, 0}));
}

}  // namespace
}  // namespace liguang::testing
