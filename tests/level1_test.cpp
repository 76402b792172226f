// Level 1, 第一关:初探矩阵, played through its states and its ways out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level_test.h"
#include "progress/state.h"
#include "screen_expectation.h"
#include "screen_reading.h"

namespace liguang::testing {
namespace {

// Walks of the level.
const Keys start_to_door = keys("S*3 D*5 S D*2 S*2 A*3 S A*4");  // (1,1) down and round to (8,1)
// Traced on the map: (8,1) right to (8,5), up to (7,5), right to (7,8), then up column 8 to (1,8).
// It needs a player still standing on the door, as on easy.
const Keys door_to_corner = keys("D*4 W D*3 W*6");               // (8,1) to (1,8)
const Keys corner_to_dead_end = keys("S*6 A*3 W A*4");           // (1,8) to (6,1)
// Goes (6,5), (8,5), (8,1) and so stays away from the key's last hiding place, which keeps the key
// uncaught.
const Keys dead_end_to_door = keys("D*4 S*2 A*4");               // (6,1) to (8,1), not by (1,2)
const Keys dead_end_to_by_start = keys("D*4 S D*3 W*6 A*6");     // (6,1) to (1,2)
// The walks are joined while the program starts, in the order they are defined here. A walk must
// therefore stay below those it is built from, or it would be joined from strings of keys that do
// not exist yet.
const Keys by_start_to_door = keys("A") + start_to_door;         // (1,2) to (8,1)
// From (7,5) S leads to (8,5) and four A lead to (8,1). It touches neither row 6 nor column 6, and
// that is the condition for the door to be kicked.
const Keys kick = keys("S A*4");                                 // thrown back to (7,5), straight back to the door
// The three D pass through (7,6), so this walk enters column 6 and gives up the kick without any
// extra step.
const Keys up_to_corner = keys("D*3 W*6");                       // thrown back to (7,5), on to (1,8)

const std::string top_wall = "墙墙墙墙墙墙墙墙墙墙";

// The map is found by its top wall because the header may be one or two rows high. The bottom wall
// has the same text, so this relies on `row_of` giving the first match.
GridView grid_of(const Screen& screen) { return GridView{screen, screen.row_of(top_wall), 10, 10}; }

const std::string start_header = "尝试着使用W,A,S,D控制角色进入大门吧!";
const std::string door_header = "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!";
const std::string fled_header = "钥匙:我先溜了,再见~~~";
const std::string chased_header = "钥匙:还想抓住我?没门!!!!!";
const std::vector<std::string> caught_header = {"你把钥匙成功制服了,快去开门吧!", "钥匙:嘤嘤嘤,为我花生~"};

const std::vector<std::string> easy_win = {
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向",
    "你赶紧走出门,却发现自己来到了一个新的迷宫中",
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天",
    "恭喜解锁第二关:千万别手欠!",
};
const std::vector<std::string> kicked_win = {
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去",
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线......",
    "你赶紧走出去,却发现自己来到了一个新的迷宫中",
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天",
    "恭喜解锁第二关:千万别手欠!",
};
const std::vector<std::string> no_key_loss = {
    "你没有带来钥匙,门十分生气,",
    "你还想辩解几句,但门根本不听,把你秒杀了",
    "通关失败",
};
const std::vector<std::string> brother_loss = {
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了",
    "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他",
    "通关失败",
};

class Level1Test : public LevelTest {
protected:
    // Level 1, begun with a progress of 0; a lost play is later expected to leave that 0 in place.
    Level1Test() : LevelTest(1, 0) {}

    // Plays the walk; the level must still be running when the keys run out.
    const Screen& play_until(int level_difficulty, const Keys& walk)
    {
        EXPECT_FALSE(play(level_difficulty, walk)) << "the level ended on " << ::testing::PrintToString(walk);
        return last();
    }

    // Plays the walk and one key more for the ending's wait; the level must
    // end on the walk's last step.
    const Screen& play_out(int level_difficulty, const Keys& walk)
    {
        EXPECT_TRUE(play(level_difficulty, walk + Keys{"Enter"}));
        // An ending that comes too early also makes `play` return true, since it takes the next
        // walk key for its wait. Only the keys left over tell the two apart: one step too early
        // leaves the Enter pending.
        EXPECT_TRUE(con.pending.empty()) << "the level ended before the walk did";
        return last();
    }
};

// Supplies the last part of each generated test's name. googletest needs these to be unique within
// a suite and made of letters, digits and underscores, so new cases must be named accordingly.
template <typename Case>
std::string name_of(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct StateCase {
    const char* name;
    int difficulty;
    Keys walk;
    std::vector<std::string> header;
    // Empty when no key may be visible: before the door has been reached, and again after the key
    // is caught.
    std::optional<Pos> key;
    Pos player;
};

// The easy route to the key's last place: it appears at (1,8), flees to (6,1) when reached, then
// to (1,2). On normal and hard the door throws the player to (7,5), so those cases use
// `up_to_corner` in place of `door_to_corner`.
const Keys fled_twice = start_to_door + door_to_corner + corner_to_dead_end;

// clang-format off
const StateCase state_cases[] = {
    {"start", 2, {}, {start_header}, std::nullopt, {1, 1}},
    {"key_cells_empty_before_the_door", 2, keys("D*7"), {start_header}, std::nullopt, {1, 8}},
    {"easy_door_keeps_the_player", 1, start_to_door, {door_header}, Pos{1, 8}, {8, 1}},
    {"easy_door_again_does_nothing", 1, start_to_door + keys("D A"), {door_header}, Pos{1, 8}, {8, 1}},
    {"normal_door_throws_back", 2, start_to_door, {door_header}, Pos{1, 8}, {7, 5}},
    {"hard_door_throws_back", 3, start_to_door, {door_header}, Pos{1, 8}, {7, 5}},
    {"thrown_back_walking_on", 2, start_to_door + keys("S A*3"), {door_header}, Pos{1, 8}, {8, 2}},
    {"row_6_left_the_door_does_nothing", 2, start_to_door + keys("W S") + kick, {door_header}, Pos{1, 8}, {8, 1}},
    {"column_6_left_the_door_does_nothing", 3, start_to_door + keys("D A") + kick, {door_header}, Pos{1, 8}, {8, 1}},
    {"fled_once", 1, start_to_door + door_to_corner, {fled_header}, Pos{6, 1}, {1, 8}},
    {"fled_once_on_hard", 3, start_to_door + up_to_corner, {fled_header}, Pos{6, 1}, {1, 8}},
    {"fled_twice", 1, fled_twice, {chased_header}, Pos{1, 2}, {6, 1}},
    {"fled_twice_on_normal", 2, start_to_door + up_to_corner + corner_to_dead_end, {chased_header}, Pos{1, 2},
     {6, 1}},
    {"caught", 1, fled_twice + dead_end_to_by_start, caught_header, std::nullopt, {1, 2}},
    {"caught_then_walking_on", 3, start_to_door + up_to_corner + corner_to_dead_end + dead_end_to_by_start + keys("A S*3"),
     caught_header, std::nullopt, {4, 1}},
};
// clang-format on

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from a googletest class, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class Level1States : public Level1Test, public ::testing::WithParamInterface<StateCase> {};

TEST_P(Level1States, HeaderKeyAndPlayerOnTheMap)
{
    const StateCase& c = GetParam();
    const Screen& screen = play_until(c.difficulty, c.walk);
    const int header_rows = static_cast<int>(c.header.size());
    for (int r = 0; r < header_rows; ++r) {
        EXPECT_EQ(screen.row(r), c.header[static_cast<size_t>(r)]);
        EXPECT_EQ(screen.attr_of(r, c.header[static_cast<size_t>(r)]), bright_magenta);
    }
    EXPECT_EQ(screen.row(header_rows), "");
    GridView grid = grid_of(screen);
    // The position found by searching must agree with the header's height: 2 for a one-line header
    // and 3 for the two lines shown after the catch.
    EXPECT_EQ(grid.top, header_rows + 1);
    // `only` yields an optional position, so one comparison covers both a key in the right cell
    // and no key at all.
    EXPECT_EQ(grid.only("钥"), c.key);
    EXPECT_EQ(grid.player(), c.player);
    // The player's character is drawn over the door's, so on (8,1) no door can be found. From
    // anywhere else it must appear exactly once.
    const std::vector<Pos> door_seen = c.player == Pos{8, 1} ? std::vector<Pos>() : std::vector<Pos>(1, Pos{8, 1});
    EXPECT_EQ(grid.find("门"), door_seen);
}

INSTANTIATE_TEST_SUITE_P(Chase, Level1States, ::testing::ValuesIn(state_cases), name_of<StateCase>);

// The whole picture: the header in bright magenta (13), a blank line, the
// map with its walls in bright green (10), the door in bright blue (9), the
// key in yellow (14) and the player in white.
TEST_F(Level1Test, DrawsTheWholeMapInItsColoursAtTheStartAndAfterTheThrowBack)
{
    // With no keys the level draws once and is still running, which gives the untouched starting
    // picture.
    EXPECT_FALSE(play(2, Keys{}));
    EXPECT_TRUE(shows_screen(last(), R"(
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
)"));

    // On normal the door throws the player to (7,5) and the key appears at (1,8). Each cell is two
    // columns wide, so an empty cell in the picture is two spaces.
    EXPECT_TRUE(shows_screen(play_until(2, start_to_door), R"(
{13:你没有钥匙打不开门,钥匙就在地图的某个角落,加油!}

{10:墙墙墙墙墙墙墙墙墙墙}
{10:墙}              {14:钥}{10:墙}
{10:墙  墙墙墙墙墙墙  墙}
{10:墙  墙墙墙墙墙墙  墙}
{10:墙            墙  墙}
{10:墙墙墙墙墙墙      墙}
{10:墙          墙墙  墙}
{10:墙墙墙墙墙}我      {10:墙}
{10:墙}{9:门}        {10:墙墙墙墙}
{10:墙墙墙墙墙墙墙墙墙墙}
)"));
}

struct WayCase {
    const char* name;
    int difficulty;
    Keys walk;
    std::vector<std::string> narration;
    // Selects the closing line, its colour and the expected record: an award with new progress and
    // coins, or the prompt with both still at 0.
    bool won;
};

// W and S step into (6,5) and back to (7,5), so the kick that follows only leaves the player
// standing on the door. That is where `door_to_corner` has to begin. The chase then returns to the
// door without passing (1,2), so the key is still free.
const Keys row_6_chase = start_to_door + keys("W S") + kick + door_to_corner + corner_to_dead_end + dead_end_to_door;
// Needs no detour, since `up_to_corner` crosses column 6 by itself. The return passes (1,2), where
// the key is caught, and then goes down to the door with it.
const Keys column_6_chase = start_to_door + up_to_corner + corner_to_dead_end + dead_end_to_by_start + by_start_to_door;

const WayCase way_cases[] = {
    {"easy_back_to_the_door_without_the_key", 1, fled_twice + dead_end_to_door, easy_win, true},
    {"easy_the_key_caught", 1, fled_twice + dead_end_to_by_start + by_start_to_door, brother_loss, false},
    {"normal_S_and_four_A", 2, start_to_door + kick, kicked_win, true},
    {"hard_S_and_four_A", 3, start_to_door + kick, kicked_win, true},
    {"normal_into_row_6_then_the_door_without_the_key", 2, row_6_chase, no_key_loss, false},
    {"hard_into_row_6_then_the_door_without_the_key", 3, row_6_chase, no_key_loss, false},
    {"normal_into_column_6_then_the_key_caught", 2, column_6_chase, brother_loss, false},
    {"hard_into_column_6_then_the_key_caught", 3, column_6_chase, brother_loss, false},
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class Level1Ways : public Level1Test, public ::testing::WithParamInterface<WayCase> {};

TEST_P(Level1Ways, EndsInItsNarration)
{
    const WayCase& c = GetParam();
    const Screen& ending = play_out(c.difficulty, c.walk);
    std::vector<std::string> expected = c.narration;
    // Every first ending closes the same way: the narration, an empty row and one last line.
    // Comparing the whole text also rules out extra rows.
    expected.push_back("");
    expected.push_back(c.won ? "恭喜获得:[金币]x10" : "按任意键返回首页");
    EXPECT_EQ(ending.text(), expected);
    for (size_t r = 0; r < c.narration.size(); ++r)
        EXPECT_EQ(ending.attr_of(static_cast<int>(r), c.narration[r]), bright_magenta);
    if (c.won) {
        EXPECT_EQ(ending.attr_of(ending.height() - 1, "恭喜获得:[金币]x10"), dark_yellow);
        expect_record(1, 10, code_for(10, 1));
        // A literal check of the second character, so the saved progress is not judged by
        // `code_for` alone.
        EXPECT_EQ(file("userdata.txt").substr(1, 1), "a");
    } else {
        EXPECT_EQ(ending.attr_of(ending.height() - 1, "按任意键返回首页"), white);
        expect_record(0, 0, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Level1, Level1Ways, ::testing::ValuesIn(way_cases), name_of<WayCase>);

TEST_F(Level1Test, ASecondSuccessAwardsAndWritesNothing)
{
    struct Case {
        int difficulty;
        Keys walk;
        std::vector<std::string> narration;
        int progress;
    };
    // Progress 1 is the smallest at which level 1 counts as cleared, and 7 is well past it;
    // neither may move.
    const Case cases[] = {
        {1, fled_twice + dead_end_to_door, easy_win, 1},
        {2, start_to_door + kick, kicked_win, 1},
        {3, start_to_door + kick, kicked_win, 7},
    };
    hide_story = 0;  // a cleared level tells no story
    // A starting amount other than 0 makes a wrong award visible: it would turn 40 into 50.
    coin = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        cs[1] = c.progress;
        const Screen& ending = play_out(c.difficulty, c.walk);
        // The very first frame is already the map, which shows that no story came before it even
        // with `hide_story` at 0.
        EXPECT_EQ(at(0).row(0), start_header);
        EXPECT_EQ(ending.text(), c.narration) << "no award line and no prompt line";
        expect_record(c.progress, 40, "");
    }
}

}  // namespace
}  // namespace liguang::testing
