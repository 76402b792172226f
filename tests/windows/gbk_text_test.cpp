// What the Windows console shows: the game's GBK bytes turned into UTF-16
// through code page 936, even when they arrive one byte at a time.
#include <gtest/gtest.h>

#include <string>

#include "game_test.h"
#include "platform/console.h"
#include "platform/win32/wide.h"
#include "text/narration.h"
#include "text/text.h"

namespace liguang::testing {
namespace {

using platform::GbkDecoder;

// A scripted console that also keeps the UTF-16 the Windows console would
// have written for every piece of GBK the game sent it.
class WideConsole : public ScriptedConsole {
public:
    // Passes the bytes on to the scripted console first, then decodes the same piece for the wide
    // record, so both see the same calls in the same order.
    void write(std::string_view gbk) override
    {
        ScriptedConsole::write(gbk);
        // A piece may end in the middle of a character. The decoder then gives nothing for that
        // byte and puts it together with the next write.
        shown += decoder_.decode(gbk);
        ++writes;
    }

    std::wstring shown;
    int writes = 0;

private:
    // One decoder lives as long as the console, because a fresh one for each write would lose the
    // held lead byte.
    GbkDecoder decoder_;
};

class GbkTextTest : public GameTest {
protected:
    WideConsole wide;
};

TEST_F(GbkTextTest, TheBannerShowsEveryCharacterOfItsTwoLines)
{
    logo(wide);
    EXPECT_EQ(wide.shown, L"◎新·砾光迷阵记◎\n祝大家2026马年快乐!\n");
}

// The star leaves no character and the space becomes a line end. The text shown has 33 characters
// with its line ends, 27 of them two bytes long, which makes 60 bytes; one write for each
// character would stay below the 40 asked for.
TEST_F(GbkTextTest, ANarrationTypedByteByByteShowsWholeCharacters)
{
    print("你睁开眼,四周是冰冷的墙。*“这是哪里?”…… 地上写着:别回头!", wide);
    EXPECT_EQ(wide.shown, L"你睁开眼,四周是冰冷的墙。“这是哪里?”……\n地上写着:别回头!\n");
    // The typewriter really sent the characters in halves.
    EXPECT_GT(wide.writes, 40);
}

TEST(GbkDecoder, ACharacterCutAtAnyByteComesOutWhole)
{
    const std::string text = gbk("第一章节:矩阵探秘 v1.0.1 “我”");
    const std::wstring expected = L"第一章节:矩阵探秘 v1.0.1 “我”";
    // Cuts at 0 and at the full size leave one piece empty. A cut at 1 splits the first character,
    // and a cut at 10 splits the one after the colon.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        GbkDecoder decoder;
        std::wstring shown = decoder.decode(text.substr(0, cut));
        shown += decoder.decode(text.substr(cut));
        EXPECT_EQ(shown, expected) << "cut after byte " << cut;
    }
}

TEST(GbkDecoder, HoldsALoneLeadByteUntilItsTrailByte)
{
    const std::string wall = gbk("墙");
    ASSERT_EQ(wall.size(), 2u);
    GbkDecoder decoder;
    EXPECT_EQ(decoder.decode(wall.substr(0, 1)), L"");
    EXPECT_EQ(decoder.decode(wall.substr(1)), L"墙");
}

// "A" is 0x41, which is also a valid trail byte in code page 936, so a lead byte still held would
// swallow it.
TEST(GbkDecoder, ForgetsAHeldLeadByteWhenReset)
{
    const std::string door = gbk("门");
    GbkDecoder decoder;
    decoder.decode(door.substr(0, 1));
    decoder.reset();
    EXPECT_EQ(decoder.decode("A"), L"A");
}

TEST(CodePage936, ConvertsTheGameTextsBothWays)
{
    struct Case {
        const char* utf8;
        const char* gbk;
    };
    const Case cases[] = {
        {"中", "\xD6\xD0"}, {"新", "\xD0\xC2"}, {"◎", "\xA1\xF2"}, {"·", "\xA1\xA4"},    {"。", "\xA1\xA3"},
        {"…", "\xA1\xAD"},  {"“", "\xA1\xB0"},  {"”", "\xA1\xB1"}, {"Ctrl+Z", "Ctrl+Z"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::utf8_to_gbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(platform::gbk_to_utf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(CodePage936, BytesThatStartNoGbkCharacterShowAsQuestionMarks)
{
    struct Case {
        std::string gbk, utf8;
    };
    // clang-format off
    const Case cases[] = {
        {"A\xFF" "B", "A?B"},
        {"\x80", "?"},
        {gbk("前") + "\x80\xFF" + gbk("后"), "前??后"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(platform::gbk_to_utf8(c.gbk), c.utf8) << c.utf8;
        // The streaming decoder must agree with the whole-string conversion, and must not hold
        // back a final 0x80 as if a trail byte could follow.
        GbkDecoder decoder;
        EXPECT_EQ(platform::narrow(decoder.decode(c.gbk), platform::utf8_code_page), c.utf8) << c.utf8;
    }
}

}  // namespace
}  // namespace liguang::testing
