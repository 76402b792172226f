// What the terminal showed by itself stays as it showed it: a typed answer's
// echo is drawn again in its printable form, never as the bytes typed; and
// the message box and the size notice come back after a suspension.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "emulated_terminal.h"
#include "platform/ansi/screen_writer.h"
#include "text/text.h"

namespace liguang::testing {
namespace {

using platform::Charset;
using platform::ScreenWriter;
using platform::WindowSize;

constexpr WindowSize window{10, 60};

// Whether every control byte of a frame starts one of the writer's own
// sequences: CSI with digits, ';' or '?' and a final letter; no OSC, no BEL.
bool only_writer_sequences(const std::string& frame)
{
    for (size_t i = 0; i < frame.size(); ++i) {
        const auto byte = static_cast<unsigned char>(frame[i]);
        if (byte == '\r' || byte == '\n') continue;
        if (byte == 0x1b) {
            if (i + 1 >= frame.size() || frame[i + 1] != '[') return false;
            size_t end = i + 2;
            while (end < frame.size() &&
                   (std::isdigit(static_cast<unsigned char>(frame[end])) || frame[end] == ';' || frame[end] == '?'))
                ++end;
            if (end >= frame.size() || std::string_view("ABCDHJKmhl").find(frame[end]) == std::string_view::npos)
                return false;
            i = end;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

TEST(TypedAnswerEcho, IsDrawnAgainAsTheTerminalShowedItNeverAsTheBytesTyped)
{
    // clang-format off
    const struct {
        const char* name;
        std::string typed;
        std::string echoed;  // as a terminal in cooked mode shows it
    } cases[] = {
        {"Up", "\x1b[A", "^[[A"},
        {"Home and Left", "\x1b[H\x1b[D", "^[[H^[[D"},
        {"an OSC that sets the window title", "Q000\x1b]2;PWNED\x07", "Q000^[]2;PWNED^G"},
        {"Ctrl+A", "Q\x01" "000", "Q^A000"},
        {"a bracketed paste", "\x1b[200~Q000\x1b[201~", "^[[200~Q000^[[201~"},
        {"a control of the second set in UTF-8", "Q\xC2\x9B" "2J", "Q2J"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenWriter writer(Charset::utf8);
        EmulatedTerminal terminal(window.rows, window.cols);
        writer.text(gbk("存档码:"));
        writer.place_cursor();
        terminal.feed(writer.frame(window));
        terminal.feed(c.echoed + "\r\n");
        writer.echoed(c.typed + "\n");
        writer.attr(12);
        writer.text(gbk("存档码错误"));
        const std::string repaint = writer.frame(window);
        terminal.feed(repaint);
        EXPECT_TRUE(only_writer_sequences(repaint));
        EXPECT_EQ(terminal.row(0), "存档码:" + c.echoed);
        EXPECT_EQ(terminal.row(1), "存档码错误");
        EXPECT_EQ(terminal.attr(1, 0), 12);
        // The suspension's repaint draws it the same way.
        writer.repaint();
        const std::string after_suspension = writer.frame(window);
        terminal.feed("\x1b[2J");
        terminal.feed(after_suspension);
        EXPECT_TRUE(only_writer_sequences(after_suspension));
        EXPECT_EQ(terminal.row(0), "存档码:" + c.echoed);
    }
}

TEST(TypedAnswerEcho, OnAGbkTerminalKeepsTheCharactersAndShowsTheControlBytes)
{
    ScreenWriter writer(Charset::gbk);
    writer.text(gbk("门牌:"));
    writer.echoed(gbk("我") + "\x1b[A" + gbk("们") + "\n");
    const std::string repaint = writer.frame(window);
    EXPECT_TRUE(only_writer_sequences(repaint));
    EXPECT_NE(repaint.find(gbk("门牌:我^[[A们")), std::string::npos);
}

// Two terminals get the same frames; one of them is then taken over by the
// shell, as while the game is stopped, and gets the repaint after `fg`.
class Suspension : public ::testing::Test {
protected:
    void send(WindowSize size)
    {
        const std::string frame = writer.frame(size);
        kept.feed(frame);
        resumed.feed(frame);
    }
    void suspend_and_resume(WindowSize size)
    {
        resumed.feed("\x1b[0m\x1b[2J\x1b[H$ fg\r\n");
        writer.repaint();
        const std::string repaint = writer.frame(size);
        ASSERT_FALSE(repaint.empty());
        resumed.feed(repaint);
    }

    ScreenWriter writer{Charset::utf8};
    EmulatedTerminal kept{window.rows, window.cols};
    EmulatedTerminal resumed{window.rows, window.cols};
};

TEST_F(Suspension, BringsTheMessageBoxBackAsItWas)
{
    writer.cursor(false);
    writer.attr(10);
    writer.text(gbk("控制台\n显示所有关卡"));
    send(window);
    writer.box(gbk("提示"), gbk("已开启"));
    send(window);
    ASSERT_GE(kept.row_of("确定"), 0);
    suspend_and_resume(window);
    EXPECT_EQ(resumed.difference_from(kept), "");
    EXPECT_GE(resumed.row_of("确定"), 0);
}

TEST_F(Suspension, BringsTheSizeNoticeBackAsItWas)
{
    writer.text(std::string(80, '#'));
    send(window);
    ASSERT_TRUE(writer.showing_size_notice());
    ASSERT_EQ(kept.row_of("窗口太小"), 0);
    suspend_and_resume(window);
    EXPECT_EQ(resumed.difference_from(kept), "");
    EXPECT_EQ(resumed.row_of("窗口太小"), 0);
}

}  // namespace
}  // namespace liguang::testing
