// Frames that send only what changed: whatever the game plays, after every
// frame the terminal shows what drawing each pass whole would show, every
// glyph and colour, the cursor and the colour in force; and it gets far
// fewer bytes for it.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "menus/home.h"
#include "menus/screens.h"
#include "platform/ansi/sequences.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"
#include "writer_console.h"

namespace liguang::testing {
namespace {

using platform::WindowSize;

// Level 7 cell by cell: through the maze to the yellow bullet, into column
// 21, where the boss wakes at the 44th key, and on towards it.
const Keys level7_walk = keys(
    "S S S D D D S D D D D S D S S D S D S D D S D S D S S D D D D W D S D S D S D "
    "S D S D D "
    "D D D S S S");
const Keys level5_walk = keys("D D D D D D S S D S D D S S D D D S");

constexpr WindowSize big_window{50, 120};

template <typename Screen>
void play(WriterConsole& term, const Keys& pressed, Screen&& screen)
{
    term.press(pressed);
    try {
        screen(term);
    } catch (const ScriptExhausted&) {
    }
    term.flush();
}

struct Sequence {
    const char* name;
    void (*prepare)();
    Keys keys;
    void (*screen)(WriterConsole&);
    double most_of_full;  // the largest share of the full drawing's bytes
};

// clang-format off
const Sequence sequences[] = {
    {"level 7 to the boss, its story told", [] { shop[0] = 1; }, Keys{"Enter"} + level7_walk,
     [](WriterConsole& c) { case7(c); }, 0.5},
    {"level 7 to the boss", [] { shop[0] = 1; hide_story = 1; }, level7_walk,
     [](WriterConsole& c) { case7(c); }, 0.15},
    {"level 5 with the monster", [] { hide_story = 1; }, level5_walk, [](WriterConsole& c) { case5(c); }, 0.3},
    {"the shop, buying and leaving", [] { coin = 130; }, keys("1 2 1 B"), [](WriterConsole& c) { shop_list(c); },
     0.5},
    {"the announcements, both pages", [] {}, keys("D A D D A Enter"), [](WriterConsole& c) { notice(c); }, 1.0},
};
// clang-format on

using FramesTest = GameTest;

TEST_F(FramesTest, LevelsShopAndAnnouncementsLookAsIfDrawnWhole)
{
    write_file("strings/notice1.qmz", platform::utf8_to_gbk("砾光迷阵记公告1/2\n第一页的正文,长长的一行\nL\n"));
    write_file("strings/notice2.qmz", platform::utf8_to_gbk("砾光迷阵记公告2/2\n第二页\n更短\n"));
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        reset_state();
        WriterConsole term(big_window);
        s.prepare();
        play(term, s.keys, s.screen);
        EXPECT_GT(term.frames, 5);
        EXPECT_EQ(term.mismatch, "");
        EXPECT_EQ(term.differences, "");
        EXPECT_LT(static_cast<double>(term.bytes_sent()), s.most_of_full * static_cast<double>(term.full_bytes));
    }
}

// Level 7 with something happening to the terminal before the pass that
// waits for the given key.
class InterruptedConsole : public WriterConsole {
public:
    InterruptedConsole(int at_wait, std::function<void(WriterConsole&)> event)
        : WriterConsole(big_window), at_wait_(at_wait), event_(std::move(event))
    {}
    void wait_key() override
    {
        if (waits_++ == at_wait_) {
            flush();
            before = writes.size();
            event_(*this);
        }
        WriterConsole::wait_key();
    }
    size_t before = 0;  // the writes made before the event

private:
    int waits_ = 0;
    int at_wait_;
    std::function<void(WriterConsole&)> event_;
};

bool clears_screen(const std::string& write)
{
    return write.find(platform::sequences::erase_screen) != std::string::npos;
}

TEST_F(FramesTest, WhatTheWriterDidNotDrawBringsAFullDrawing)
{
    struct Event {
        const char* name;
        std::function<void(WriterConsole&)> happen;
    };
    // clang-format off
    const Event events[] = {
        {"the window grows", [](WriterConsole& c) { c.resize({60, 130}); }},
        {"the window becomes too small and grows again",
         [](WriterConsole& c) {
             c.resize({20, 60});
             c.resize({50, 120});
         }},
        {"a message box opens and closes", [](WriterConsole& c) { qd(c); }},
        {"the terminal echoes a typed answer", [](WriterConsole& c) { c.echo("Q000\n"); }},
        {"the game was suspended",
         [](WriterConsole& c) { c.suspend_and_return("\x1b[?1049l$ fg\r\n\x1b[?1049h\x1b[?25h"); }},
    };
    // clang-format on
    for (const Event& event : events) {
        SCOPED_TRACE(event.name);
        reset_state();
        shop[0] = 1;
        hide_story = 1;
        InterruptedConsole term(10, event.happen);
        play(term, level7_walk, [](WriterConsole& c) { case7(c); });
        EXPECT_EQ(term.mismatch, "");
        // The event or the pass after it is drawn whole, the next pass only
        // what changed.
        size_t whole = term.before + 3;
        for (size_t i = term.before; i < term.before + 3 && i < term.writes.size(); ++i)
            if (clears_screen(term.writes[i])) whole = i;
        ASSERT_LT(whole, term.before + 3);
        ASSERT_LT(whole + 1, term.writes.size());
        EXPECT_FALSE(clears_screen(term.writes[whole + 1]));
    }
}

TEST_F(FramesTest, APassThatChangesNothingSendsNothing)
{
    WriterConsole term(big_window);
    auto draw = [&] {
        cls(term);
        line(term, bright_green, "规则1:不要捡黄色的子弹!");
        line(term, "墙  墙");
        term.flush();
    };
    draw();
    const size_t writes = term.writes.size();
    draw();
    EXPECT_EQ(term.writes.size(), writes);
    EXPECT_EQ(term.mismatch, "");
}

TEST_F(FramesTest, NarrationArrivesCharacterByCharacter)
{
    WriterConsole term(big_window);
    cls(term);
    line(term, "砾光迷阵记");
    print("甲乙", term);
    ASSERT_GE(term.writes.size(), 3u);
    // After the first frame, each character is its own write, with no more
    // than its colour.
    const std::regex colour_and_first("\x1b\\[\\?2026h(\x1b\\[[0-9;]*m)?甲\x1b\\[\\?2026l");
    EXPECT_TRUE(std::regex_match(term.writes[term.writes.size() - 2], colour_and_first));
    EXPECT_EQ(term.writes.back(),
              std::string(platform::sequences::begin_update) + "乙" + std::string(platform::sequences::end_update));
    EXPECT_EQ(term.mismatch, "");
}

}  // namespace
}  // namespace liguang::testing
