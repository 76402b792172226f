// The Windows console backend on a real console: what a write leaves in the
// screen buffer, the clear, the cursor, and which input records end a wait.
// It needs a console of its own (under Wine: a terminal to run in).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "console/typed.h"
#include "platform/console.h"
#include "platform/win32/wide.h"

namespace liguang::platform {
namespace {

INPUT_RECORD key_record(WORD vk, bool down, DWORD control_keys = 0, wchar_t typed = 0)
{
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = vk;
    record.Event.KeyEvent.dwControlKeyState = control_keys;
    record.Event.KeyEvent.uChar.UnicodeChar = typed;
    return record;
}

// The presses of a line typed at a prompt, Enter last.
std::vector<INPUT_RECORD> typed_line(const std::string& text)
{
    std::vector<INPUT_RECORD> records;
    for (char c : text) records.push_back(key_record(static_cast<WORD>(std::toupper(c)), true, 0, static_cast<wchar_t>(c)));
    records.push_back(key_record(VK_RETURN, true, 0, L'\r'));
    return records;
}

// The game's console drawing into a screen buffer of its own, so that the
// test program's own output does not mix with it.
class NativeConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        ASSERT_TRUE(GetConsoleMode(input_, &mode)) << "run this program in a console";
        previous_output_ = GetStdHandle(STD_OUTPUT_HANDLE);
        buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(buffer_, INVALID_HANDLE_VALUE);
        SetStdHandle(STD_OUTPUT_HANDLE, buffer_);
        FlushConsoleInputBuffer(input_);
        console_ = open_native_console();
    }

    void TearDown() override
    {
        console_.reset();
        SetStdHandle(STD_OUTPUT_HANDLE, previous_output_);
        if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
        FlushConsoleInputBuffer(input_);
    }

    // Row r of the buffer, trailing blanks removed. A wide character that
    // the console spreads over two cells is counted once.
    std::wstring row(SHORT r) const
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(buffer_, &info);
        std::wstring cells(static_cast<size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(buffer_, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, r}, &read);
        cells.resize(read);
        std::wstring text;
        for (wchar_t c : cells)
            if (!(c >= 0x1100 && !text.empty() && text.back() == c)) text += c;
        return text.substr(0, text.find_last_not_of(L' ') + 1);
    }

    WORD attr_at(SHORT r, SHORT c) const
    {
        WORD attr = 0;
        DWORD read = 0;
        ReadConsoleOutputAttribute(buffer_, &attr, 1, COORD{c, r}, &read);
        return attr;
    }

    COORD cursor() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(buffer_, &info);
        return info.dwCursorPosition;
    }

    // The cells this console gives one character, seen on a buffer of the
    // test's own.
    static SHORT cells_of(wchar_t character)
    {
        HANDLE scratch = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
        DWORD written = 0;
        WriteConsoleW(scratch, &character, 1, &written, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(scratch, &info);
        CloseHandle(scratch);
        return info.dwCursorPosition.X;
    }

    // Does this console draw "◎" narrower than a Chinese character?
    static bool symbols_drawn_narrow() { return cells_of(0x25CE) < cells_of(0x4E2D); }

    void queue(const std::vector<INPUT_RECORD>& records)
    {
        DWORD written = 0;
        WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written);
        ASSERT_EQ(written, records.size());
    }

    std::vector<INPUT_RECORD> queued() const
    {
        DWORD count = 0;
        GetNumberOfConsoleInputEvents(input_, &count);
        std::vector<INPUT_RECORD> records(count);
        if (count > 0) PeekConsoleInputW(input_, records.data(), count, &count);
        records.resize(count);
        return records;
    }

    HANDLE input_ = nullptr;
    HANDLE previous_output_ = nullptr;
    HANDLE buffer_ = INVALID_HANDLE_VALUE;
    std::unique_ptr<Console> console_;
};

TEST_F(NativeConsoleTest, GbkWrittenByteByByteShowsAsItsCharacters)
{
    const std::string title = utf8_to_gbk("◎砾光迷阵记◎ v1.0.1");
    for (char byte : title) console_->write(std::string_view(&byte, 1));
    console_->write("\n");
    console_->write(utf8_to_gbk("第二行:墙门"));
    const std::wstring gap = symbols_drawn_narrow() ? L" " : L"";
    EXPECT_EQ(row(0), L"◎" + gap + L"砾光迷阵记◎" + gap + L" v1.0.1");
    EXPECT_EQ(row(1), L"第二行:墙门");
}

TEST_F(NativeConsoleTest, SymbolsLineUpWithChineseCharacters)
{
    console_->write(utf8_to_gbk("·…◎"));
    EXPECT_EQ(cursor().X, 3 * cells_of(0x4E2D)) << "as wide as three Chinese characters";
    console_->write("x");
    const std::wstring gap = symbols_drawn_narrow() ? L" " : L"";
    EXPECT_EQ(row(0), L"·" + gap + L"…" + gap + L"◎" + gap + L"x");
}

TEST_F(NativeConsoleTest, TextTakesTheAttributeInForce)
{
    console_->set_attr(12);
    console_->write("R");
    console_->set_attr(110);
    console_->write("Y");
    console_->set_attr(7);
    console_->write("W");
    EXPECT_EQ(attr_at(0, 0), 12);
    EXPECT_EQ(attr_at(0, 1), 110);
    EXPECT_EQ(attr_at(0, 2), 7);
}

TEST_F(NativeConsoleTest, ClearEmptiesTheBufferInTheCurrentAttributeAndHomesTheCursor)
{
    console_->write(utf8_to_gbk("第一行\n第二行\n"));
    console_->set_attr(31);
    console_->clear();
    EXPECT_EQ(row(0), L"");
    EXPECT_EQ(row(1), L"");
    EXPECT_EQ(attr_at(0, 0), 31);
    EXPECT_EQ(attr_at(1, 5), 31);
    EXPECT_EQ(cursor().X, 0);
    EXPECT_EQ(cursor().Y, 0);
    console_->write("A");
    EXPECT_EQ(row(0), L"A");
}

TEST_F(NativeConsoleTest, ALeadByteHeldBeforeAClearIsForgotten)
{
    const std::string wall = utf8_to_gbk("墙");
    console_->write(wall.substr(0, 1));
    console_->clear();
    console_->write("OK");
    EXPECT_EQ(row(0), L"OK");
}

TEST_F(NativeConsoleTest, TheCursorIsSizeOneShownOrHidden)
{
    for (bool visible : {false, true}) {
        console_->show_cursor(visible);
        CONSOLE_CURSOR_INFO info{};
        GetConsoleCursorInfo(buffer_, &info);
        EXPECT_EQ(info.dwSize, 1u);
        EXPECT_EQ(info.bVisible != 0, visible);
    }
}

TEST_F(NativeConsoleTest, AWaitTakesOneKeyPressAndLeavesTheNext)
{
    // A release and a lone Ctrl do not end the wait; D does; S stays queued.
    queue({key_record('A', false), key_record(VK_CONTROL, true), key_record('D', true), key_record('S', true)});
    console_->wait_key();
    const std::vector<INPUT_RECORD> left = queued();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Event.KeyEvent.wVirtualKeyCode, 'S');
    console_->wait_key();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(row(0), L"") << "a wait shows nothing";
}

TEST_F(NativeConsoleTest, ACtrlZTypedDuringANarrationSkipsItAndEndsNoLaterWait)
{
    queue({key_record('D', true), key_record('Z', true, LEFT_CTRL_PRESSED), key_record('Z', false, LEFT_CTRL_PRESSED),
           key_record('W', true)});
    EXPECT_TRUE(console_->poll_skip());
    const std::vector<INPUT_RECORD> left = queued();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Event.KeyEvent.wVirtualKeyCode, 'D');
    EXPECT_EQ(left[1].Event.KeyEvent.wVirtualKeyCode, 'W');
}

TEST_F(NativeConsoleTest, OtherKeysTypedDuringANarrationStayQueued)
{
    queue({key_record('Z', true), key_record('D', true, LEFT_CTRL_PRESSED)});
    EXPECT_FALSE(console_->poll_skip());
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(NativeConsoleTest, ACtrlZTypedAtThePromptIsDroppedFromTheAnswer)
{
    std::vector<INPUT_RECORD> records{key_record('Z', true, LEFT_CTRL_PRESSED, 0x1A)};
    for (const INPUT_RECORD& record : typed_line("Q000")) records.push_back(record);
    queue(records);
    EXPECT_EQ(read_word(*console_), "Q000");
}

}  // namespace
}  // namespace liguang::platform
