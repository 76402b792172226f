/*
 * Plays level 7 with scripted key presses and checks what the player would see, from the first
 * picture to its endings. A test hands a key list to play and then reads the recorded console:
 * at(n) is the picture waiting after n keys, con.wiped holds screens that were cleared away, and
 * con.sleeps holds the pauses. Positions are map cells as (row, column), which map_of separates
 * from the header. The key lists near the top are joined into longer ways, so editing one shifts
 * the frame numbers and cells in the tests that use it. Shared state such as shop, cs and coin has
 * to be set before play.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level_test.h"
#include "levels/frame.h"
#include "progress/state.h"
#include "screen_reading.h"

namespace liguang::testing {
namespace {

// The header has three lines while the boss sleeps and four once it is awake.
int header_rows(const Screen& s) { return s.row(3).rfind("规则3", 0) == 0 ? 4 : 3; }

// The map starts right under the header, on screen row 3 or 4, so a cell keeps the same
// coordinates before and after the boss wakes.
GridView map_of(const Screen& s) { return GridView{s, header_rows(s), 25, 30}; }

const std::string rule_one = "规则1:不要捡黄色的子弹!";
const std::string rule_two = "规则2:触发boss前,不要试图使用任何武器!";
const std::string rule_three = "规则3:不要攻击boss!";
// Takes the place of rule_two on row 2 while the ammunition is below zero; rule_two is expected
// there again once the count is not negative.
const std::string negative = "原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)";
const std::string caught_text = "你被怪物抓住了";

// Through the maze to the yellow bullet at (13,18), touching no other.
const Keys to_yellow = {"S", "S", "S", "D", "D", "D", "S", "D", "D", "D", "D", "S", "D",
                        "S", "S", "D", "S", "D", "S", "D", "D", "S", "D", "S", "D", "S",
                        "S", "D", "D", "D", "D", "W", "D", "S", "D", "S", "D", "S", "D"};
// On from there into column 21, which wakes the boss, and down to (17,24),
// two rows above it.
const Keys yellow_to_column_21 = {"S", "D", "S", "D", "D"};
// Continues from (14,21): three columns right to (14,24), then three rows down to (17,24). A
// closing Ctrl+S adds the step to (18,24) and fires down at the boss.
const Keys column_21_to_boss = {"D", "D", "D", "S", "S", "S"};
// Down the left side into row 17 at (17,5), which wakes the boss.
const Keys to_row_17 = {"S", "S", "S", "S", "S", "S", "D", "D", "D", "D", "S", "D",
                        "S", "S", "D", "S", "S", "A", "S", "S", "D", "S", "S", "S"};

// Ways to a shot at the boss, found by a search that keeps clear of the
// monster: with none, one, two or all three bullets picked up, and with the
// yellow bullet picked up before a blue one. Each ends with the shot.
const Keys no_bullet = keys(
    "S S S D D D S D D D D S D S S D S D S D D S D S D S S D D D D W D S D S D S S D S S D D D D S S "
    "S S S S S D D D Ctrl+W");
const Keys one_bullet = keys(
    "S S S S S S D D D D A S A A S A W D W W D D D S D S D D S D S D S S D S D S D D S D S D S S D D "
    "D D W D S D S D S S D S S D D D D S S S S S S S D D D Ctrl+W");
const Keys two_bullets = keys(
    "S S S S S S D D D D S D S S D S D W D D D S D D S D D D D S S S S D D D D S S D S D S D D W D D "
    "D D S S A S S D S D D D D S S S S S S S D D D Ctrl+W");
const Keys three_bullets = keys(
    "S S S S S S D D D D S D S S D S D W D D D S S S S D D D D S S S S A A S S D W W D D W W D W W D "
    "A A A A W W W D D S D D D D D S S D S S D D D D D S S D S D D W D D D D S S S S S D D D D S S S "
    "S S S S D D D Ctrl+W");
// The blue bullet lifts the yellow one's -2147483646 to -2147483645, so the hit brings the count
// back to -2147483646. That is one higher than in the winning run, and rule three counts as
// broken.
const Keys yellow_then_bullet = keys(
    "S S S D D D S D D D D S D S S D S D S D D S D S D S S D D D D W D S D S D S D A W D W A S A S A "
    "A A A W W D W A A A A W D W W D W A S A A S A W A A S S S D D D D S D D S D D D D S S S S D D D "
    "D S S D S D S D D W D D D D S S A S S D S D D D D S S S S S S S D D D Ctrl+W");

// Gives the player the gun before each test, because without it the level shows a notice and
// returns. A test about the missing gun has to take it away again itself.
class Level7Test : public LevelTest {
protected:
    Level7Test() : LevelTest(7, 0) {}
    void SetUp() override
    {
        // The base set-up runs first, so nothing it does can undo the gun set on the next line.
        LevelTest::SetUp();
        shop[0] = 1;
    }
};

TEST_F(Level7Test, WithoutTheGunOnlyTheNoticeShows)
{
    // Progress 6 is the first try at the boss and 7 is a replay after winning; neither gets round
    // the missing gun.
    for (int progress : {0, 6, 7}) {
        shop[0] = 0;
        cs[1] = progress;
        // No keys are queued, so the level has to come back without asking for one.
        ASSERT_TRUE(play(2, Keys{}));
        const Screen& s = con.screen;
        EXPECT_EQ(s.row(0), "◎新·砾光迷阵记◎");
        struct Line {
            int row;
            std::string text;
            int attr;
        };
        for (const Line& l :
             {Line{2, "温馨提示:", grey}, Line{3, "通过此关需要商品[能量弹枪],请先前往商店购买", bright_red},
              Line{4, "作者的提醒:这关都叫做boss关了,你以为你赤手空拳可以打败boss吗?上一边去!", bright_magenta}}) {
            EXPECT_EQ(s.row(l.row), l.text) << progress;
            EXPECT_EQ(s.attr_of(l.row, l.text), l.attr) << progress;
        }
        // Two rows of title banner and the three lines of the notice.
        EXPECT_EQ(s.height(), 5) << progress;
        EXPECT_EQ(con.sleeps, std::vector<int>{2000}) << "no story, just the 2 s";
        EXPECT_TRUE(con.frames.empty()) << "no wait for a key";
        EXPECT_EQ(con.attr, white);
    }
}

TEST_F(Level7Test, TheFirstPictureShowsTheRulesAndASmallSquareOfTheDark)
{
    // Ctrl+Z leaves the level at its first wait, so at(0) is the untouched starting picture with
    // the player on (1,1).
    ASSERT_TRUE(play(2, Keys{"Ctrl+Z"}));
    const Screen& s = at(0);
    struct Line {
        int row;
        std::string text;
        int attr;
    };
    for (const Line& l :
         {Line{0, "剩余弹药:0", bright_magenta}, Line{1, rule_one, bright_green}, Line{2, rule_two, bright_green}}) {
        EXPECT_EQ(s.row(l.row), l.text);
        EXPECT_EQ(s.attr_of(l.row, l.text), l.attr) << l.text;
    }
    // A map cell is two bytes and two screen columns wide. An unseen row is therefore 60 bytes,
    // and substr(8) drops the four cells that are in view.
    std::string unseen_row;
    for (int c = 0; c < 30; ++c) unseen_row += "??";
    EXPECT_EQ(s.row(3), "墙门墙墙" + unseen_row.substr(8));  // map row 0, columns 0 to 3 in view
    EXPECT_EQ(s.row(4), "墙我墙" + std::string("  ") + unseen_row.substr(8));
    EXPECT_EQ(s.row(7), unseen_row) << "map row 4 is three rows away";
    EXPECT_EQ(s.height(), 3 + 25);
    // The second index counts screen columns, two to a cell: 0, 2, 6 and 8 are map columns 0, 1, 3
    // and 4.
    EXPECT_EQ(s.attr(3, 0), bright_blue);
    EXPECT_EQ(s.attr(3, 2), bright_blue);
    EXPECT_EQ(s.attr(3, 6), bright_green);
    EXPECT_EQ(s.attr(3, 8), grey) << "unseen cells are grey";
    // Radius 2 around (1,1) would be 5 by 5 cells, but the map edge cuts it to rows 0 to 3 and
    // columns 0 to 3, which leaves 750 - 16 = 734 cells dark.
    EXPECT_EQ(map_of(s).find("??").size(), 25u * 30u - 4u * 4u);
    EXPECT_TRUE(map_of(s).find("怪").empty()) << "the monster at (7,13) is in the dark";
}

TEST_F(Level7Test, TheFlashlightWidensTheView)
{
    ASSERT_TRUE(play(2, Keys{"S", "S", "S", "S", "Ctrl+Z"}));
    // The left edge clips both views. At (4,1) rows 2 to 6 and columns 0 to 3 show, 20 cells; at
    // (5,1) with the flashlight rows 2 to 8 and columns 0 to 4 show, 35 cells.
    EXPECT_EQ(map_of(at(3)).find("??").size(), 25u * 30u - 5u * 4u) << "radius 2 at (4,1)";
    EXPECT_EQ(map_of(at(4)).find("??").size(), 25u * 30u - 7u * 5u) << "radius 3 at (5,1)";
    EXPECT_EQ(map_of(at(3)).glyph({5, 1}), "电");
    EXPECT_EQ(map_of(at(3)).attr({5, 1}), bright_red);
    EXPECT_EQ(map_of(at(4)).player(), (Pos{5, 1}));
    // The player's own glyph covers (5,1) while standing there, so a fifth S steps off to show
    // that the cell is now empty.
    EXPECT_TRUE(play(2, Keys{"S", "S", "S", "S", "S", "Ctrl+Z"}));
    EXPECT_EQ(map_of(at(5)).glyph({5, 1}), "  ") << "picked up";
}

// The boss at (20,24) wakes when the player is three rows or three columns away, however far the
// other distance is. Row 17 gives 20 - 17 = 3 and column 21 gives 24 - 21 = 3.
TEST_F(Level7Test, TheBossWakesByRowOrByColumnDistanceAlone)
{
    struct Case {
        const char* what;
        Keys way;
        Pos player;
    };
    // The landing cells are spelled out because counting letters does not give them. to_row_17 has
    // seven D and one A from column 1, yet ends in column 5, since some presses do not move the
    // player.
    const Case cases[] = {
        {"row 17, 19 columns away", to_row_17, {17, 5}},
        {"column 21, 6 rows away", to_yellow + yellow_to_column_21, {14, 21}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(play(2, c.way + Keys{"Ctrl+Z"})) << c.what;
        // The picture one key earlier must still have the short header and dark cells, which pins
        // the waking to the last key of the way.
        const Screen& before = at(c.way.size() - 1);
        const Screen& woken = at(c.way.size());
        EXPECT_EQ(header_rows(before), 3) << c.what;
        EXPECT_FALSE(map_of(before).find("??").empty()) << c.what;
        EXPECT_EQ(map_of(woken).player(), c.player) << c.what;
        EXPECT_EQ(woken.row(3), rule_three) << c.what;
        EXPECT_EQ(woken.attr_of(3, rule_three), bright_green) << c.what;
        EXPECT_TRUE(map_of(woken).find("??").empty()) << c.what << ": the whole map shows";
        EXPECT_EQ(map_of(woken).only("怪"), (Pos{20, 24})) << c.what << ": the boss, and the monster is gone";
        EXPECT_EQ(map_of(woken).attr({20, 24}), red) << c.what;
        EXPECT_TRUE(map_of(woken).find("刺").empty()) << c.what << ": the front starts in the next pass";
    }
}

TEST_F(Level7Test, TheSpikeFrontSweepsAColumnAPassSparingTheFigures)
{
    // Awake at (17,5), the player stands still while the front passes; the
    // boss at (20,24) is spared too. Then a step into a swept cell kills.
    const int passes = 25;
    // Enter runs a pass without a step. The W then walks from (17,5) into column 5, swept long
    // before, and the last Enter answers the closing screen. With 25 passes the front covers
    // columns 0 to 24, so it also crosses the boss's column.
    ASSERT_TRUE(play(2, to_row_17 + repeat("Enter", passes) + Keys{"W", "Enter"}));
    const size_t woken = to_row_17.size();
    for (int k = 1; k <= passes; ++k) {
        const GridView map = map_of(at(woken + static_cast<size_t>(k)));
        for (int r = 0; r < 25; ++r) {
            // Pass k has swept columns 0 to k - 1. Column k is looked at as well, to prove that
            // the front is not ahead of its time; the limit of 29 keeps the index on the map if
            // passes is raised.
            for (int c = 0; c <= std::min(k, 29); ++c) {
                const Pos cell{r, c};
                const bool swept = c < k;
                const std::string shown = map.glyph(cell);
                // The two figures are tested before the swept columns because they stay visible
                // inside them, while other cells there turn to spikes, walls included.
                if (cell == Pos{17, 5}) {
                    ASSERT_EQ(shown, "我") << "pass " << k;
                } else if (cell == Pos{20, 24}) {
                    ASSERT_EQ(shown, "怪") << "pass " << k;
                } else if (swept) {
                    ASSERT_EQ(shown, "刺") << "pass " << k << " at (" << r << "," << c << ")";
                    ASSERT_EQ(map.attr(cell), grey);
                } else {
                    ASSERT_NE(shown, "刺") << "pass " << k << " at (" << r << "," << c << ")";
                }
            }
        }
    }
    const Screen& last = con.frames.back();
    EXPECT_EQ(last.text(), (std::vector<std::string>{"你被boss召唤的尖刺扎到了", "过关失败", "", "按任意键继续游戏"}));
    // One wait for the starting picture, one for each of the 24 + 25 keys, and one for the closing
    // screen after the W: 51.
    EXPECT_EQ(con.frames.size(), woken + passes + 2);
}

TEST_F(Level7Test, AFireChordHeldThroughTheDrawingBreaksRuleTwo)
{
    struct Case {
        std::string first_key;
        bool bursts;
    };
    // A burst takes Ctrl and a fire letter together. S alone just walks, and Ctrl alone does
    // nothing.
    for (const Case& c : {Case{"Ctrl+S", true}, Case{"Ctrl+W", true}, Case{"S", false}, Case{"Ctrl", false}}) {
        ASSERT_TRUE(play(2, Keys{c.first_key, "Enter", "Ctrl+Z"})) << c.first_key;
        // S moves from (1,1) to (2,1). W has no free cell above the start, so Ctrl+W bursts
        // although the player stays put.
        const Pos moved = c.first_key == "Ctrl+S" || c.first_key == "S" ? Pos{2, 1} : Pos{1, 1};
        if (c.bursts) {
            // The press has moved the player before the burst.
            ASSERT_GE(con.wiped.size(), 2u);
            const Screen& drawn = con.wiped[con.wiped.size() - 2];  // before the narration's clear
            EXPECT_EQ(map_of(drawn).player(), moved) << c.first_key;
            EXPECT_EQ(at(1).text(), (std::vector<std::string>{"你试图违反规则2使用自己的[能量手枪],结果它炸膛了",
                                                              "你被炸回了重生点", "", "按任意键继续游戏"}))
                << c.first_key;
            EXPECT_EQ(con.sleeps.front(), 2000) << c.first_key << ": 2 s before the narration";
            EXPECT_EQ(map_of(at(2)).player(), (Pos{1, 1})) << c.first_key << ": back at the start";
            EXPECT_EQ(at(2).row(0), "剩余弹药:0");
        } else {
            EXPECT_EQ(map_of(at(1)).player(), moved) << c.first_key;
            EXPECT_TRUE(con.sleeps.empty()) << c.first_key;
        }
    }
}

TEST_F(Level7Test, TheMonsterCatchesThePlayerWhileTheBossSleeps)
{
    const Keys way = {"S", "S", "S", "S", "S", "S", "D", "D", "D", "D", "S", "S"};
    // The extra Enter runs one more pass, which clears the picture after the catch. That makes the
    // catch itself the second to last wiped screen.
    ASSERT_TRUE(play(2, way + Keys{"Enter", "Ctrl+Z"}));
    const Screen& caught = con.wiped.at(con.wiped.size() - 2);  // shown for 2 s
    EXPECT_EQ(caught.row(caught.height() - 1), caught_text);
    EXPECT_EQ(caught.attr_of(caught.height() - 1, caught_text), red);
    EXPECT_EQ(con.sleeps, std::vector<int>{2000});
    const Screen& after = at(way.size());
    // A catch sends the player to (3,1), unlike the burst gun, which sends him to the start at
    // (1,1).
    EXPECT_EQ(map_of(after).player(), (Pos{3, 1}));
    EXPECT_EQ(after.row_of(caught_text), -1);
}

TEST_F(Level7Test, OnHardTheMonsterHuntsOnAfterTheBossWakes)
{
    // It lands on (17,5) in the pass that wakes the boss: the front has not
    // started, so the player is sent to (3,1) and the monster to (24,13).
    // From there it climbs back and catches the player standing at (4,3)
    // in a swept column: a message, and nobody moves.
    const Keys way = to_row_17 + Keys{"D", "S", "D", "D", "D"} + repeat("Enter", 10);
    ASSERT_TRUE(play(3, way + Keys{"Enter", "Ctrl+Z"}));
    const Screen& sent_back = at(to_row_17.size());
    EXPECT_EQ(sent_back.row(3), rule_three);
    EXPECT_EQ(map_of(sent_back).player(), (Pos{3, 1}));
    // Both figures use the same glyph and differ by colour: the boss is red and the monster white.
    EXPECT_EQ(map_of(sent_back).find("怪"), (std::vector<Pos>{{20, 24}, {24, 13}}));
    EXPECT_EQ(map_of(sent_back).attr({24, 13}), white);

    // The pointers lead into con.wiped, so the level must not be played again while they are in
    // use.
    std::vector<const Screen*> caught;
    for (const Screen& s : con.wiped)
        if (s.row_of(caught_text) >= 0) caught.push_back(&s);
    ASSERT_EQ(caught.size(), 2u);
    EXPECT_EQ(std::count(con.sleeps.begin(), con.sleeps.end(), 2000), 2);
    const Screen& second = *caught[1];
    EXPECT_EQ(second.attr_of(second.row_of(caught_text), caught_text), red);
    EXPECT_EQ(map_of(at(way.size())).player(), (Pos{4, 3})) << "caught, not moved";
    EXPECT_EQ(map_of(at(way.size())).glyph({4, 2}), "刺");
    EXPECT_EQ(map_of(at(way.size() + 1)).player(), (Pos{4, 3}));
    EXPECT_EQ(map_of(at(way.size() + 1)).glyph({4, 5}), "怪") << "the monster steps off";
    EXPECT_EQ(map_of(at(way.size() + 1)).attr({4, 5}), white);
}

// Row 0 holds the ammunition in the short and in the long header.
const std::string ammunition_of(const Screen& s) { return s.row(0); }

TEST_F(Level7Test, TheYellowBulletAndOneHitOverflowTheAmmunition)
{
    struct Case {
        int progress;
        bool first_win;
    };
    const Keys way = to_yellow + yellow_to_column_21 + column_21_to_boss;
    for (const Case& c : {Case{6, true}, Case{7, false}}) {
        // The first case writes a record and changes progress and coins. All of these are put back
        // so that the second case cannot pass on leftovers.
        std::filesystem::remove(dir / "userdata.txt");
        cs[1] = c.progress;
        coin = 50;
        hide_story = 1;
        ASSERT_TRUE(play(2, way + Keys{"Ctrl+S", "Enter"})) << c.progress;
        const Screen& after_yellow = at(to_yellow.size());
        // A hit costs one bullet, so the shot would take this count to -2147483647. The screen is
        // expected to show 9223372036854775807, the largest signed 64-bit number, and the boss
        // falls.
        EXPECT_EQ(ammunition_of(after_yellow), "剩余弹药:-2147483646");
        EXPECT_EQ(after_yellow.row(2), negative);
        EXPECT_EQ(after_yellow.attr_of(2, negative), bright_cyan);

        // The winning pass shows for 2 s, and then the ending.
        const Screen& won = con.wiped.back();
        EXPECT_EQ(ammunition_of(won), "剩余弹药:9223372036854775807");
        EXPECT_EQ(won.attr_of(0, "剩余弹药:9223372036854775807"), bright_magenta);
        EXPECT_EQ(won.row(2), rule_two);
        EXPECT_EQ(won.row(3), rule_three);
        EXPECT_EQ(won.attr_of(3, rule_three), bright_green);
        EXPECT_EQ(map_of(won).player(), (Pos{18, 24}));
        EXPECT_EQ(std::count(con.sleeps.begin(), con.sleeps.end(), 2000), 1);

        const Screen& ending = con.frames.back();
        std::vector<std::string> text = {"正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大",
                                         "你用尽全力干掉了这个boss,身后的尖刺也追了上来",
                                         "你赶紧跑进了门里,你掉入了一个大管道内",
                                         "这又是哪里?应该怎样才能逃出去呢?",
                                         "敬请期待:[第二章节:管道追踪]",
                                         "恭喜通关砾光迷阵记v1.0.0所有关卡",
                                         "更多关卡正在赶来,敬请期待!",
                                         "",
                                         "按下任意键返回首页"};
        // The first win adds a blank row 9 and the reward on row 10; a replay ends at row 8.
        if (c.first_win) text = text + std::vector<std::string>{"", "恭喜获得:[金币]x20"};
        EXPECT_EQ(ending.text(), text) << c.progress;
        EXPECT_EQ(ending.attr_of(5, "恭喜通关砾光迷阵记v1.0.0所有关卡"), yellow);
        EXPECT_EQ(ending.attr_of(6, "更多关卡正在赶来,敬请期待!"), yellow);
        EXPECT_EQ(ending.attr_of(8, "按下任意键返回首页"), white);
        if (c.first_win) {
            EXPECT_EQ(ending.attr_of(10, "恭喜获得:[金币]x20"), dark_yellow);
            // The reward of 20 raises the 50 coins to 70. A replay stays at 50.
            expect_record(7, 70, code_for(70, 7, {0, 0, 0}, {1, 0}));
        } else {
            expect_record(7, 50, "");
        }
    }
}

TEST_F(Level7Test, AnyOtherFirstHitBreaksRuleThree)
{
    struct Case {
        const char* what;
        Keys way;  // ends with the shot
        std::string ammunition_after;
    };
    // The hit costs one bullet even when there is none: 0, 1, 2 and 3 bullets leave -1, 0, 1 and
    // 2.
    const Case cases[] = {
        {"no bullet", no_bullet, "-1"},
        {"one bullet", one_bullet, "0"},
        {"two bullets", two_bullets, "1"},
        {"three bullets", three_bullets, "2"},
        {"a bullet after the yellow one", yellow_then_bullet, "-2147483646"},
    };
    for (const Case& c : cases) {
        cs[1] = 6;
        hide_story = 1;
        ASSERT_TRUE(play(2, c.way + Keys{"Enter"})) << c.what;
        const Screen& lost = con.wiped.back();  // shown for 2 s
        EXPECT_EQ(ammunition_of(lost), "剩余弹药:" + c.ammunition_after) << c.what;
        // The minus sign decides which text row 2 must carry, so the table needs no extra column
        // for it.
        const bool below_zero = c.ammunition_after[0] == '-';
        EXPECT_EQ(lost.row(2), below_zero ? negative : rule_two) << c.what;
        EXPECT_EQ(lost.row(3), rule_three) << c.what;
        EXPECT_EQ(lost.attr_of(3, rule_three), bright_red) << c.what;
        // The slap leaves the player in the lower right corner with walls above and to the right,
        // and the boss now stands on the player's starting cell.
        EXPECT_EQ(map_of(lost).player(), (Pos{23, 23})) << c.what;
        EXPECT_EQ(map_of(lost).only("怪"), (Pos{1, 1})) << c.what;
        EXPECT_EQ(map_of(lost).attr({1, 1}), red) << c.what;
        for (Pos wall : {Pos{22, 22}, Pos{22, 23}, Pos{22, 24}, Pos{23, 24}}) {
            EXPECT_EQ(map_of(lost).glyph(wall), "墙") << c.what;
            EXPECT_EQ(map_of(lost).attr(wall), bright_green) << c.what;
        }
        EXPECT_EQ(con.frames.back().text(),
                  (std::vector<std::string>{"规则突然变了一个颜色,你被boss一巴掌轰飞了出去", "boss趁机瞬移到了地图外面",
                                            "过关失败", "", "按任意键返回首页"}))
            << c.what;
        // Losing must leave progress alone and write no record.
        EXPECT_EQ(cs[1], 6) << c.what;
        EXPECT_FALSE(has_file("userdata.txt")) << c.what;
    }
}

}  // namespace
}  // namespace liguang::testing
