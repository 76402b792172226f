// Symbols that the console draws two columns wide ("◎", "·", "…"): the
// terminal's answer to where the cursor went after one of them, and the
// padding that the screen writer gives them, or not.
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi/keys.h"
#include "platform/ansi/screen_writer.h"
#include "text/text.h"

namespace liguang::testing {
namespace {

using platform::Charset;
using platform::KeyDecoder;
using platform::KeyEvent;
using platform::ScreenWriter;

// Rows and columns count from 1, as the terminal sends them. After one symbol drawn from the first
// column, column 2 means it took one column and column 3 means two.
TEST(CursorReport, RowAndColumnAreRead)
{
    struct Case {
        std::string bytes;
        int row, col;
    };
    const Case cases[] = {{"\x1b[1;2R", 1, 2}, {"\x1b[1;3R", 1, 3}, {"\x1b[24;80R", 24, 80}};
    for (const Case& c : cases) {
        KeyDecoder decoder;
        const auto events = decoder.feed(c.bytes);
        ASSERT_EQ(events.size(), 1u) << c.bytes;
        EXPECT_EQ(events[0].type, KeyEvent::cursor_report) << c.bytes;
        EXPECT_EQ(events[0].row, c.row);
        EXPECT_EQ(events[0].col, c.col);
    }
}

// The decoder has to keep an unfinished sequence between calls: the first feed yields nothing, and
// "3R" completes it as column 3. The second answer in the same read must come out as its own
// event, in the order sent.
TEST(CursorReport, SplitAcrossReadsAndBeforeTheDeviceAttributes)
{
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b[1;").empty());
    const auto events = decoder.feed("3R\x1b[?62;22c");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, KeyEvent::cursor_report);
    EXPECT_EQ(events[0].col, 3);
    EXPECT_EQ(events[1].type, KeyEvent::attributes_report);
}

// Only exactly two parameters make a report. With none, one or three, the sequence is still
// consumed whole, as one press of an unknown key, so none of its bytes turn up as typed
// characters.
TEST(CursorReport, OtherSequencesEndingInRAreNoReport)
{
    for (const std::string bytes : {"\x1b[R", "\x1b[5R", "\x1b[1;2;3R"}) {
        KeyDecoder decoder;
        const auto events = decoder.feed(bytes);
        ASSERT_EQ(events.size(), 1u) << bytes;
        EXPECT_EQ(events[0].type, KeyEvent::press) << bytes;
        EXPECT_EQ(events[0].vk, platform::vk_unknown);
    }
}

// The writer takes GBK, so the UTF-8 literal is converted first. Its state carries over from one
// call to the next on the same writer.
std::string frame_of(ScreenWriter& writer, const std::string& utf8)
{
    writer.text(gbk(utf8));
    return writer.frame({24, 80});
}

// Padding puts a space after each of the three symbols and none after the two Chinese characters.
TEST(SymbolPadding, NarrowSymbolsArePaddedUnlessTheTerminalDrawsThemWide)
{
    ScreenWriter padded(Charset::utf8);
    EXPECT_NE(frame_of(padded, "◎新·砾…").find("◎ 新· 砾… "), std::string::npos);

    ScreenWriter unpadded(Charset::utf8);
    unpadded.pad_narrow_symbols(false);
    const std::string frame = frame_of(unpadded, "◎新·砾…");
    EXPECT_NE(frame.find("◎新·砾…"), std::string::npos);
    EXPECT_EQ(frame.find("◎ "), std::string::npos);
    // Five characters at two columns make 10, padded or not, so the setting must not change the
    // window size asked for.
    EXPECT_EQ(unpadded.needed(), padded.needed()) << "two columns each, either way";
}

// One writer is used throughout, so the second check also shows that the symbol already sent with
// its space is not sent again.
TEST(SymbolPadding, ChangingTheSettingAppliesToTheNextSymbol)
{
    ScreenWriter writer(Charset::utf8);
    EXPECT_NE(frame_of(writer, "◎").find("◎ "), std::string::npos);
    writer.pad_narrow_symbols(false);
    EXPECT_EQ(frame_of(writer, "◎").find("◎ "), std::string::npos);
    writer.pad_narrow_symbols(true);
    EXPECT_NE(frame_of(writer, "◎").find("◎ "), std::string::npos);
}

TEST(SymbolPadding, ChineseCharactersAreNeverPadded)
{
    ScreenWriter writer(Charset::utf8);
    EXPECT_NE(frame_of(writer, "新砾").find("新砾"), std::string::npos);
}

}  // namespace
}  // namespace liguang::testing
