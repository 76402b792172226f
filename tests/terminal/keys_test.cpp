// The bytes of key presses a terminal sends, plain and under the kitty
// keyboard protocol, and the keys the game sees down after a wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/frame.h"
#include "platform/ansi/keys.h"
#include "progress/state.h"
#include "scripted_console.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using platform::KeyDecoder;
using platform::KeyEvent;
using platform::KeyState;

// A press of a plain terminal; typed: the printable character it types.
KeyEvent press(int vk, bool ctrl = false, char typed = 0)
{
    KeyEvent event{KeyEvent::press, vk, ctrl};
    event.typed = typed;
    return event;
}
// A key event of the kitty protocol, which always tells the modifiers.
KeyEvent kitty(KeyEvent::Type type, int vk, bool ctrl = false, char typed = 0)
{
    KeyEvent event{type, vk, ctrl, true};
    event.typed = typed;
    return event;
}

struct Decoding {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> events;
};

// clang-format off
const Decoding plain_keys[] = {
    {"lower-case letter", "d", {press('D', false, 'd')}},
    {"upper-case letter", "D", {press('D', false, 'D')}},
    {"digit", "7", {press('7', false, '7')}},
    {"Ctrl+D", "\x04", {press('D', true)}},
    {"Ctrl+Z", "\x1a", {press('Z', true)}},
    {"Ctrl+A", "\x01", {press('A', true)}},
    {"Enter", "\r", {press(platform::vk_enter)}},
    {"line feed", "\n", {press(platform::vk_enter)}},
    {"Tab", "\t", {press(platform::vk_tab)}},
    {"Backspace", "\x7f", {press(platform::vk_backspace)}},
    {"Ctrl+H Backspace", "\x08", {press(platform::vk_backspace)}},
    {"Space", " ", {press(platform::vk_space)}},
    {"punctuation", "-", {press(platform::vk_unknown, false, '-')}},
    {"arrow", "\x1b[A", {press(platform::vk_unknown)}},
    {"F1", "\x1bOP", {press(platform::vk_unknown)}},
    {"F5", "\x1b[15~", {press(platform::vk_unknown)}},
    {"keypad 4 in application mode", "\x1bOt", {press(platform::vk_unknown)}},
    {"Alt+D", "\x1b" "d", {press(platform::vk_unknown)}},
    {"Esc then an arrow", "\x1b\x1b[B", {press(platform::vk_escape), press(platform::vk_unknown)}},
    {"a Chinese character", "中", {press(platform::vk_unknown)}},
    {"several at once", "wd\x1a", {press('W', false, 'w'), press('D', false, 'd'), press('Z', true)}},
    {"Home and End", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF",
     {press(platform::vk_home), press(platform::vk_end), press(platform::vk_home), press(platform::vk_end),
      press(platform::vk_home), press(platform::vk_end)}},
    {"keyboard protocol answer", "\x1b[?11u", {{KeyEvent::flags_report, 0, false, false, 11}}},
    {"device attributes answer", "\x1b[?62;22c", {{KeyEvent::attributes_report}}},
};
// clang-format on

// Recorded from a terminal speaking the kitty keyboard protocol with the
// flags for disambiguated keys, event types and all keys as escape codes.
const Decoding kitty_keys[] = {
    {"D pressed", "\x1b[100u", {kitty(KeyEvent::press, 'D', false, 'd')}},
    {"D repeated", "\x1b[100;1:2u", {kitty(KeyEvent::repeat, 'D', false, 'd')}},
    {"D released", "\x1b[100;1:3u", {kitty(KeyEvent::release, 'D', false, 'd')}},
    {"Shift+D", "\x1b[100;2u", {kitty(KeyEvent::press, 'D', false, 'd')}},
    {"Ctrl+D", "\x1b[100;5u", {kitty(KeyEvent::press, 'D', true, 'd')}},
    {"Ctrl+D released", "\x1b[100;5:3u", {kitty(KeyEvent::release, 'D', true, 'd')}},
    {"left Ctrl pressed", "\x1b[57442;5u", {kitty(KeyEvent::press, platform::vk_ctrl, true)}},
    {"left Ctrl released", "\x1b[57442;1:3u", {kitty(KeyEvent::release, platform::vk_ctrl)}},
    {"right Ctrl pressed", "\x1b[57448;5u", {kitty(KeyEvent::press, platform::vk_ctrl, true)}},
    {"digit 0", "\x1b[48u", {kitty(KeyEvent::press, '0', false, '0')}},
    {"keypad 0 is no digit", "\x1b[57399u", {kitty(KeyEvent::press, platform::vk_unknown)}},
    {"Enter", "\x1b[13u", {kitty(KeyEvent::press, platform::vk_enter)}},
    {"Esc", "\x1b[27u", {kitty(KeyEvent::press, platform::vk_escape)}},
    {"Ctrl+C", "\x1b[99;5u", {kitty(KeyEvent::press, 'C', true, 'c')}},
    {"arrow up released", "\x1b[1;1:3A", {kitty(KeyEvent::release, platform::vk_unknown)}},
    {"with alternate keys and text", "\x1b[97:65;2;65u", {kitty(KeyEvent::press, 'A', false, 'a')}},
    {"press and release together",
     "\x1b[115u\x1b[115;1:3u",
     {kitty(KeyEvent::press, 'S', false, 's'), kitty(KeyEvent::release, 'S', false, 's')}},
};

void expect_decodes(const Decoding& d)
{
    SCOPED_TRACE(d.name);
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed(d.bytes), d.events);
    EXPECT_FALSE(decoder.pending());
}

TEST(TypedAnswer, EscapeSequencesAreNotPartOfIt)
{
    struct Case {
        std::string line, typed;
    };
    // clang-format off
    const Case cases[] = {
        {"Qf01\n", "Qf01\n"},
        {"\x1b[?62;22cQf01\n", "Qf01\n"},  // a late answer to the device-attributes query
        {"Q\x1b[?1uf01\n", "Qf01\n"},      // and to the keyboard-protocol query
        {"Qf\x1b[D01\n", "Qf01\n"},        // an arrow key
        {"Qf01\x1bOA\n", "Qf01\n"},        // an arrow key in application mode
        {"Qf01\x1b", "Qf01"},               // cut off at the end
        {"\x1b[?62;22c\n", "\n"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(platform::without_escape_sequences(c.line), c.typed) << c.line;
}

TEST(KeyDecoder, PlainTerminalKeys)
{
    for (const Decoding& d : plain_keys) expect_decodes(d);
}

TEST(KeyDecoder, KittyKeyboardProtocol)
{
    for (const Decoding& d : kitty_keys) expect_decodes(d);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey)
{
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b[10").empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.feed("0;5u"), std::vector<KeyEvent>{kitty(KeyEvent::press, 'D', true, 'd')});
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, LoneEscIsEscOnceNothingFollows)
{
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b").empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.flush(), std::vector<KeyEvent>{press(platform::vk_escape)});
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.feed("d"), std::vector<KeyEvent>{press('D', false, 'd')});
}

TEST(KeyDecoder, UnendedSequenceBrokenOffByAControlByte)
{
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b[12\x1a"), (std::vector<KeyEvent>{press(0), press('Z', true)}));
}

// A character typed through an input method, in the locale's character
// set: however its bytes look in another set, it is one key nobody tests.
TEST(KeyDecoder, CharactersOfTheLocalesCharacterSetAreOneKey)
{
    struct Case {
        const char* name;
        platform::Charset charset;
        std::string bytes;
        std::vector<KeyEvent> events;
    };
    const int unknown = platform::vk_unknown;
    // clang-format off
    const Case cases[] = {
        {"GBK pair whose trail byte is S", platform::Charset::gbk, "\xc8S", {press(unknown)}},
        {"GBK pair whose trail byte is D", platform::Charset::gbk, "\x81" "D", {press(unknown)}},
        {"GBK pair with a UTF-8 lead byte", platform::Charset::gbk, "\xd6\xd0" "d", {press(unknown), press('D', false, 'd')}},
        {"GB18030 four bytes", platform::Charset::gbk, "\x94\x39\xfc\x36" "s", {press(unknown), press('S', false, 's')}},
        {"GBK lead byte broken off by Enter", platform::Charset::gbk, "\xc8\r",
         {press(unknown), press(platform::vk_enter)}},
        {"GBK lead byte broken off by Esc", platform::Charset::gbk, "\xc8\x1b[A", {press(unknown), press(unknown)}},
        {"UTF-8 character", platform::Charset::utf8, "\xe4\xb8\xad" "s", {press(unknown), press('S', false, 's')}},
        {"byte that starts nothing in UTF-8", platform::Charset::utf8, "\xc8S", {press(unknown), press('S', false, 'S')}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder(c.charset);
        EXPECT_EQ(decoder.feed(c.bytes), c.events);
        EXPECT_FALSE(decoder.pending());
    }
}

TEST(KeyDecoder, GbkCharacterSplitAcrossReadsIsOneKey)
{
    KeyDecoder decoder(platform::Charset::gbk);
    EXPECT_TRUE(decoder.feed("\xc8").empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.feed("S"), std::vector<KeyEvent>{press(platform::vk_unknown)});
    EXPECT_FALSE(decoder.pending());
}

// Without true key state: the keys of the press that ended a wait count as
// down until the next wait begins; presses queue, one per wait.
TEST(KeyState, PressModel)
{
    KeyState keys;
    KeyDecoder decoder;
    for (const KeyEvent& e : decoder.feed("d\x1as")) keys.take(e);

    keys.begin_wait();
    ASSERT_TRUE(keys.end_wait());
    EXPECT_TRUE(keys.down('D'));
    EXPECT_FALSE(keys.down('S'));
    EXPECT_FALSE(keys.down(platform::vk_ctrl));

    keys.begin_wait();
    EXPECT_FALSE(keys.down('D'));
    ASSERT_TRUE(keys.end_wait());
    EXPECT_TRUE(keys.down(platform::vk_ctrl));
    EXPECT_TRUE(keys.down('Z'));

    keys.begin_wait();
    ASSERT_TRUE(keys.end_wait());
    EXPECT_TRUE(keys.down('S'));
    keys.begin_wait();
    EXPECT_FALSE(keys.end_wait());
    EXPECT_FALSE(keys.down('S'));
    EXPECT_FALSE(keys.down(platform::vk_unknown));
}

// A flood of input (20 MB pasted during a narration) keeps only the newest
// presses, in order, with or without true key state.
TEST(KeyState, TheQueueOfPressesKeepsOnlyTheNewest)
{
    for (bool true_state : {false, true}) {
        KeyState keys;
        keys.use_true_state(true_state);
        KeyDecoder decoder;
        const std::string flood = std::string(100000, 'a') + "wsd";
        for (const KeyEvent& e : decoder.feed(flood)) keys.take(e);
        std::string ended;
        keys.begin_wait();
        while (auto press = keys.end_wait()) ended += static_cast<char>(press->vk);
        EXPECT_EQ(ended.size(), KeyState::queue_limit) << true_state;
        EXPECT_EQ(ended.substr(ended.size() - 4), "AWSD") << true_state;
    }
}

TEST(KeyState, SkipTakesQueuedCtrlZAndLeavesTheKeysDown)
{
    KeyState keys;
    KeyDecoder decoder;
    for (const KeyEvent& e : decoder.feed("d")) keys.take(e);
    keys.begin_wait();
    keys.end_wait();
    for (const KeyEvent& e : decoder.feed("w\x1as")) keys.take(e);
    EXPECT_TRUE(keys.take_skip());
    EXPECT_FALSE(keys.take_skip());
    EXPECT_TRUE(keys.down('D'));
    // The presses around the Ctrl+Z still end one wait each.
    keys.begin_wait();
    EXPECT_EQ(keys.end_wait()->vk, 'W');
    keys.begin_wait();
    EXPECT_EQ(keys.end_wait()->vk, 'S');
}

TEST(KeyState, TrueStateFollowsPressesAndReleases)
{
    KeyState keys;
    keys.use_true_state(true);
    KeyDecoder decoder;
    auto feed = [&](const std::string& bytes) {
        for (const KeyEvent& e : decoder.feed(bytes)) keys.take(e);
    };

    feed("\x1b[57442;5u");  // Ctrl alone: held, but it ends no wait
    EXPECT_TRUE(keys.down(platform::vk_ctrl));
    EXPECT_FALSE(keys.end_wait());

    feed("\x1b[100;5u\x1b[115;5u");  // D and S with Ctrl
    keys.begin_wait();
    EXPECT_EQ(keys.end_wait()->vk, 'D');
    for (int vk : {platform::vk_ctrl, int('D'), int('S')}) EXPECT_TRUE(keys.down(vk)) << vk;

    feed("\x1b[57442;1:3u\x1b[100;1:3u");  // Ctrl and D let go
    EXPECT_FALSE(keys.down(platform::vk_ctrl));
    EXPECT_FALSE(keys.down('D'));
    EXPECT_TRUE(keys.down('S'));

    feed("\x1b[115;1:2u");  // S repeats: another wait ends
    keys.begin_wait();
    EXPECT_EQ(keys.end_wait()->vk, 'S');  // the queued press of S
    keys.begin_wait();
    EXPECT_EQ(keys.end_wait()->vk, 'S');  // and its repeat
    feed("\x1b[115;1:3u");
    EXPECT_FALSE(keys.end_wait());
    EXPECT_FALSE(keys.down('S'));
}

// The kitty flags popped for a typed answer: the release of a key held then
// comes in the legacy encoding, which cannot tell it. Forgotten, the key is
// no longer down, and what is pressed afresh counts again.
TEST(KeyState, HeldKeysAreForgottenWhenTheProtocolIsLeft)
{
    KeyState keys;
    keys.use_true_state(true);
    KeyDecoder decoder;
    for (const KeyEvent& e : decoder.feed("\x1b[57442;5u\x1b[116;5u")) keys.take(e);  // Ctrl+T held
    ASSERT_TRUE(keys.down('T'));
    keys.forget_held();
    EXPECT_FALSE(keys.down('T'));
    EXPECT_FALSE(keys.down(platform::vk_ctrl));
    keys.begin_wait();
    EXPECT_EQ(keys.end_wait()->vk, 'T');  // the press itself still ends a wait
    for (const KeyEvent& e : decoder.feed("\x1b[120u")) keys.take(e);
    EXPECT_TRUE(keys.down('X'));
    EXPECT_FALSE(keys.down('T'));
}

TEST(KeyState, TrueStateTakesCtrlFromTheModifiersOfAKey)
{
    KeyState keys;
    keys.use_true_state(true);
    KeyDecoder decoder;
    for (const KeyEvent& e : decoder.feed("\x1b[122;5u")) keys.take(e);
    EXPECT_TRUE(keys.down(platform::vk_ctrl));
    EXPECT_TRUE(keys.take_skip());
    // Still held: a narration that polls again is skipped again.
    EXPECT_TRUE(keys.take_skip());
    for (const KeyEvent& e : decoder.feed("\x1b[122;1:3u")) keys.take(e);
    EXPECT_FALSE(keys.down(platform::vk_ctrl));
    EXPECT_FALSE(keys.take_skip());
}

// The scripted console with its keys from terminal bytes: each wait takes
// in the next bytes that arrived and ends on the next press.
class DecodedConsole : public ScriptedConsole {
public:
    DecodedConsole(bool true_state, std::vector<std::string> bytes) : arrivals_(std::move(bytes))
    {
        keys_.use_true_state(true_state);
    }

    void wait_key() override
    {
        frames.push_back(screen);
        keys_.begin_wait();
        while (!keys_.end_wait()) {
            if (next_ == arrivals_.size()) throw ScriptExhausted();
            arrive();
        }
    }
    bool key_down(int vk) override { return keys_.down(vk); }
    bool poll_skip() override { return keys_.take_skip(); }
    // Bytes that arrive while the game is busy (drawing).
    void arrive()
    {
        for (const KeyEvent& e : decoder_.feed(arrivals_[next_++])) keys_.take(e);
    }

private:
    KeyDecoder decoder_;
    KeyState keys_;
    std::vector<std::string> arrivals_;
    size_t next_ = 0;
};

// clang-format off
const int open_map[] = {
    1, 1, 1, 1, 1,
    1, 0, 0, 0, 1,
    1, 0, 0, 0, 1,
    1, 0, 0, 0, 1,
    1, 1, 1, 1, 1,
};
// clang-format on
const TileTable open_tiles = {{0, {"  ", no_colour}}, {1, {"墙", white}}};

// Draw, wait, step: the standard level loop, `passes` times.
Pos walk(DecodedConsole& con, int passes)
{
    reset_state();
    Grid grid(5, 5, open_map);
    Pos player{1, 1};
    for (int i = 0; i < passes; ++i) {
        cls(con);
        draw_grid(con, grid, open_tiles, player);
        pause(con);
        step(con, grid, player, Bounds{3, 3});
    }
    return player;
}

TEST(KeysInTheGame, DAndSHeldTogetherStepDiagonallyWithTrueKeyState)
{
    DecodedConsole con(true, {"\x1b[100u\x1b[115u"});
    EXPECT_EQ(walk(con, 1), (Pos{2, 2}));
}

TEST(KeysInTheGame, DAndSWithoutTrueKeyStateAreTwoSteps)
{
    DecodedConsole con(false, {"ds"});
    EXPECT_EQ(walk(con, 1), (Pos{1, 2}));
    DecodedConsole two(false, {"ds"});
    EXPECT_EQ(walk(two, 2), (Pos{2, 2}));
}

TEST(KeysInTheGame, KeyLetGoBeforeTheTestsMovesNothing)
{
    DecodedConsole con(true, {"\x1b[100u\x1b[100;1:3u"});
    EXPECT_EQ(walk(con, 1), (Pos{1, 1}));
}

TEST(KeysInTheGame, CtrlDHeldAcrossTheDrawingIsStillSeenAfterIt)
{
    for (bool true_state : {true, false}) {
        SCOPED_TRACE(true_state ? "true key state" : "press model");
        const std::string ctrl_d = true_state ? "\x1b[57442;5u\x1b[100;5u" : "\x04";
        DecodedConsole con(true_state, {ctrl_d});
        reset_state();
        pause(con);
        Grid grid(5, 5, open_map);
        draw_grid(con, grid, open_tiles, Pos{1, 1});
        EXPECT_TRUE(GUN_D(con));
        EXPECT_FALSE(GUN_S(con));
    }
}

TEST(KeysInTheGame, CtrlDLetGoDuringTheDrawingIsNotSeen)
{
    DecodedConsole con(true, {"\x1b[57442;5u\x1b[100;5u", "\x1b[100;5:3u\x1b[57442;1:3u"});
    reset_state();
    pause(con);
    con.arrive();
    EXPECT_FALSE(GUN_D(con));
}

}  // namespace
}  // namespace liguang::testing
