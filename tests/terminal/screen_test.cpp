// What the terminal edition sends to a terminal, read back through a
// terminal emulator: the same characters and colours as on the console, one
// write per frame, no colour said twice, the cursor, the message box and the
// notice of a window too small.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "levels/frame.h"
#include "menus/home.h"
#include "platform/ansi/sequences.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"
#include "text/text.h"
#include "writer_console.h"

namespace liguang::testing {
namespace {

using platform::Charset;
using platform::WindowSize;

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }

    WriterConsole con;
};

// A small level: walls, floor, a door, the player.
// clang-format off
const int little_map[] = {
    1, 1, 1, 1, 1,
    1, 0, 0, 2, 1,
    1, 1, 1, 1, 1,
};
// clang-format on
const TileTable little_tiles = {
    {0, {"  ", no_colour}},
    {1, {"墙", white}},
    {2, {"门", yellow}},
};

// A key must be queued before the call, because the closing pause waits for one. Tiles are two
// columns wide, so in row 1 the wall takes columns 0-1, the player 2-3, the floor 4-5 and the door
// 6-7.
void draw_little_level(Console& handle)
{
    cls(handle);
    Grid grid(3, 5, little_map);
    draw_grid(handle, grid, little_tiles, Pos{1, 1});
    pause(handle);
}

// Callers queue all the input first: the line with the sign-in code, the line "0", then one key.
// Without it the reads would find nothing to take.
void sign_in_then_home(Console& handle)
{
    read(handle);
    home_pass(handle);
}

struct Scene {
    const char* name;
    void (*play)(WriterConsole&);
};

// clang-format off
const Scene scenes[] = {
    {"banner", [](WriterConsole& c) { logo(c); c.flush(); }},
    {"sign-in and home screen", [](WriterConsole& c) {
         c.type(code_for(0, 0) + "\n0\n");
         c.press({"X"});
         sign_in_then_home(c);
     }},
    {"typewriter", [](WriterConsole& c) { print("砾光 迷阵*记!", c); }},
    {"level drawing", [](WriterConsole& c) {
         c.press({"D"});
         draw_little_level(c);
     }},
};
// clang-format on

TEST_F(TerminalTest, ShowsTheCharactersAndColoursOfTheConsole)
{
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // A console for each scene, so that the writes of an earlier scene cannot satisfy the
        // check that something was sent.
        WriterConsole fresh;
        scene.play(fresh);
        EXPECT_FALSE(fresh.writes.empty());
        EXPECT_EQ(fresh.differences, "");
    }
}

TEST_F(TerminalTest, BannerKeepsItsBackColoursAndWideCharacters)
{
    logo(con);
    con.flush();
    struct Mark {
        int col;
        const char* glyph;
        int attr;
    };
    const Mark marks[] = {
        {0, "◎", 110},   {2, "新", 109}, {4, "·", 96},   {6, "砾", 97}, {8, "光", 99},
        {10, "迷", 110}, {12, "阵", 99}, {14, "记", 97}, {16, "◎", 97},
    };
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.glyph);
        EXPECT_EQ(con.terminal.glyph(0, mark.col), mark.glyph);
        EXPECT_EQ(con.terminal.attr(0, mark.col), mark.attr);
        // Both columns of a console character carry its colours.
        EXPECT_EQ(con.terminal.attr(0, mark.col + 1), mark.attr);
    }
    EXPECT_EQ(con.terminal.width(0, 2), 2);
    EXPECT_EQ(con.terminal.row(1), "祝大家2026马年快乐!");
    for (int col = 0; col < 19; ++col) EXPECT_EQ(con.terminal.attr(1, col), 71) << col;
}

TEST_F(TerminalTest, EachFrameIsOneWriteInsideSynchronizedUpdateMarks)
{
    con.type(code_for(0, 0) + "\n0\n");
    con.press({"X"});
    sign_in_then_home(con);
    print("甲乙", con);
    ASSERT_FALSE(con.writes.empty());
    const std::regex begin("\x1b\\[\\?2026h"), end("\x1b\\[\\?2026l");
    for (const std::string& w : con.writes) {
        EXPECT_TRUE(w.starts_with(platform::sequences::begin_update));
        EXPECT_TRUE(w.ends_with(platform::sequences::end_update));
        EXPECT_EQ(std::distance(std::sregex_iterator(w.begin(), w.end(), begin), std::sregex_iterator()), 1);
        EXPECT_EQ(std::distance(std::sregex_iterator(w.begin(), w.end(), end), std::sregex_iterator()), 1);
    }
    // What the home screen changed, its menu to its version line, arrived in
    // one write; the banner it shares with the sign-in screen stayed.
    auto write_with = [&](const std::string& text) {
        return std::find_if(con.writes.begin(), con.writes.end(),
                            [&](const std::string& w) { return w.find(text) != std::string::npos; });
    };
    const auto home_frame = write_with("请选择想要游玩的章节:");
    ASSERT_NE(home_frame, con.writes.end());
    EXPECT_NE(home_frame->find("当前版本:v1.0.1 "), std::string::npos);
    EXPECT_EQ(con.terminal.glyph(0, 0), "◎");
    // The typewriter's characters reach the terminal whole, one frame each.
    EXPECT_EQ(write_with("甲") + 1, write_with("乙"));
}

// Every SGR sequence sent, in order, with the colour state it leaves.
std::vector<std::string> colour_changes(const std::string& bytes)
{
    std::vector<std::string> codes;
    // The group keeps only the parameters: "\x1b[0m" gives "0". Sequences with another final
    // letter, such as cursor moves, do not match.
    const std::regex sgr_sequence("\x1b\\[([0-9;]*)m");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), sgr_sequence); it != std::sregex_iterator(); ++it)
        codes.push_back((*it)[1]);
    return codes;
}

TEST_F(TerminalTest, NeverSendsTheColourAlreadyInForce)
{
    con.type(code_for(0, 0) + "\n0\n");
    con.press({"X", "D"});
    sign_in_then_home(con);
    draw_little_level(con);
    print("一二", con);
    const std::vector<std::string> codes = colour_changes(con.all_bytes());
    // Guards against an empty pass: with few or no colour codes the loop below would prove
    // nothing.
    ASSERT_GT(codes.size(), 10u);
    // A terminal starts with its default colours, so a reset as the very first code would already
    // be a repeat.
    std::string in_force = "0";
    for (const std::string& code : codes) {
        EXPECT_NE(code, in_force);
        in_force = code;
    }
}

TEST_F(TerminalTest, FloorCellsSendNoColour)
{
    con.press({"D"});
    draw_little_level(con);
    const std::string bytes = con.all_bytes();
    // Row 1: wall, the player, floor, door. Between the player and the door
    // lie the floor's two spaces and nothing else.
    const size_t player = bytes.find("我");
    // The search starts at the player, so the door found is the one to the right. If the player is
    // missing, the search from npos finds nothing either, and the assertions below report it.
    const size_t door = bytes.find("门", player);
    ASSERT_NE(player, std::string::npos);
    ASSERT_NE(door, std::string::npos);
    // The player's glyph is three bytes in UTF-8, hence the 3: the piece starts after the glyph
    // and stops just before the door's. It should hold two spaces, then an escape sequence at
    // offset 2.
    const std::string between = bytes.substr(player + std::string("我").size(), door - player - 3);
    EXPECT_EQ(between.substr(0, 2), "  ");
    EXPECT_EQ(between.find("\x1b[", 2), 2u);  // only the door's own colour follows
}

TEST_F(TerminalTest, CursorShowsAndHidesAsTheGameAsks)
{
    // Hidden, shown and hidden again, so that the change is tried in both directions.
    for (bool visible : {false, true, false}) {
        show_cursor(con, visible);
        con.flush();
        EXPECT_EQ(con.terminal.cursor_visible(), visible);
    }
}

TEST_F(TerminalTest, MessageBoxLiesOverTheScreenUntilClosed)
{
    con.type(code_for(0, 0) + "\n0\n");
    con.press({"X"});
    sign_in_then_home(con);
    // Taken before the box opens. qd returns only after the box has closed, so the box itself has
    // to be looked for in box_shown, and the screen afterwards must equal this text.
    const std::string before = con.terminal_text();
    qd(con);
    for (const char* shown : {"敬请期待", "该功能暂未实现,敬请期待!", "[ 确定 ]"})
        EXPECT_NE(con.box_shown.find(shown), std::string::npos) << shown;
    EXPECT_NE(con.box_shown, before);
    EXPECT_EQ(con.terminal_text(), before);
    EXPECT_EQ(con.differences, "");
}

TEST_F(TerminalTest, SplitCharacterWaitsForItsTrailByte)
{
    // Two bytes in GBK. The first alone is no character, so a flush between the two must show
    // nothing, and the second must complete it rather than start another.
    const std::string character = gbk("迷");
    con.write(character.substr(0, 1));
    con.flush();
    EXPECT_EQ(con.terminal.row(0), "");
    con.write(character.substr(1));
    con.flush();
    EXPECT_EQ(con.terminal.row(0), "迷");
}

TEST(TerminalCharset, GbkTerminalGetsTheBytesUnchanged)
{
    platform::ScreenWriter writer(Charset::gbk);
    writer.text(gbk("◎新·砾光迷阵记◎"));
    const std::string frame = writer.frame({24, 80});
    // Finding the string in one piece also shows that no padding was put after the symbols. The
    // next check makes sure that no UTF-8 form of a character slipped in.
    EXPECT_NE(frame.find(gbk("◎新·砾光迷阵记◎")), std::string::npos);
    EXPECT_EQ(frame.find("砾"), std::string::npos);
}

// Level 7 draws 29 lines; a line of 90 columns is wider than 80.
void draw_lines(Console& handle, int lines, int width)
{
    // The height needed is lines + 2: the lines, the prompt below them, and the row where the
    // cursor ends. So 29 lines need 31 rows and 5 need 7. The prompt is 16 columns wide, less than
    // any width used here.
    cls(handle);
    for (int i = 0; i < lines; ++i) line(handle, std::string(static_cast<size_t>(width), 'x'));
    line(handle, bright_green, "按任意键继续游戏");
    pause(handle);
}

struct TooSmall {
    int lines;
    int width;
    const char* needed;
};

TEST(TerminalWindow, ScreenTooLargeShowsTheSizeNeededUntilTheWindowGrows)
{
    // One case for each direction in a window of 80 by 24: the first is too tall but narrow
    // enough, the second too wide but short enough.
    const TooSmall cases[] = {
        {29, 70, "本画面需要 70 列 31 行"},
        {5, 90, "本画面需要 90 列 7 行"},
    };
    for (const TooSmall& c : cases) {
        SCOPED_TRACE(c.needed);
        reset_state();
        WriterConsole con({24, 80});
        con.press({"X"});
        draw_lines(con, c.lines, c.width);
        EXPECT_NE(con.terminal_text().find("窗口太小"), std::string::npos);
        EXPECT_NE(con.terminal_text().find(c.needed), std::string::npos);
        EXPECT_NE(con.terminal_text().find("当前窗口只有 80 列 24 行"), std::string::npos);
        EXPECT_EQ(con.terminal.row_of("按任意键继续游戏"), -1);
        // Large enough for both cases. The game draws nothing more after this, so the screen must
        // come from what the writer remembers.
        con.resize({40, 100});
        EXPECT_EQ(con.terminal.row_of("窗口太小"), -1);
        // Rows count from 0, so the prompt below the lines is at row c.lines.
        EXPECT_EQ(con.terminal.row(c.lines), "按任意键继续游戏");
        EXPECT_EQ(con.terminal.attr(c.lines, 0), bright_green);
        EXPECT_EQ(con.differences, "");
        // Smaller again: the notice comes back.
        con.resize({20, 60});
        EXPECT_NE(con.terminal.row_of("窗口太小"), -1);
    }
}

// However small the window, the notice fits it whole and asks for the size
// the screen needs (70 x 31 here).
TEST(TerminalWindow, TheSizeNoticeFitsAnyWindow)
{
    struct Case {
        WindowSize window;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{10, 40},
         {"窗口太小,画面显示不下。", "本画面需要 70 列 31 行,", "当前窗口只有 40 列 10 行。", "请把窗口调大。"}},
        {{10, 20}, {"窗口太小", "需要 70 列 31 行", "现在 20 列 10 行"}},
        {{3, 10}, {"窗口太小", "需要70x31", "现有10x3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.cols);
        reset_state();
        WriterConsole con(c.window);
        con.press({"X"});
        draw_lines(con, 29, 70);
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(con.terminal.row(static_cast<int>(r)), c.rows[r]);
    }
}

TEST(TerminalWindow, ScreenThatFitsIsShownAtOnce)
{
    reset_state();
    WriterConsole con({24, 80});
    con.press({"X"});
    // The exact limit: 22 lines and 2 more rows fill 24, and 80 columns fill the width. A
    // comparison off by one would show the notice.
    draw_lines(con, 22, 80);
    EXPECT_EQ(con.terminal.row_of("窗口太小"), -1);
    EXPECT_EQ(con.terminal.row(22), "按任意键继续游戏");
    // Clearing, lines and prompt must reach the terminal together, in a single frame.
    EXPECT_EQ(con.writes.size(), 1u);
}

}  // namespace
}  // namespace liguang::testing
