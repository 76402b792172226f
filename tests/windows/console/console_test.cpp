// The Windows console backend on a real console: what a write leaves in the
// screen buffer, the clear, the cursor, which input records end a wait, the
// input modes, the player's console put back at the end, the fatal end's
// wait and the size notice. It needs a console of its own (under Wine: a
// terminal to run in).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/win32/closing_wait.h"
#include "platform/win32/input_mode.h"
#include "platform/win32/palette.h"
#include "platform/win32/wide.h"
#include "platform/win32/windows_console.h"
#include "text/typed.h"

namespace liguang::platform {
namespace {

// A press carries a repeat count of 1. The virtual key code identifies the key, and `typed` is the
// character the event also delivers; it stays 0 where a test depends on the key alone.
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
    // For letters and digits the upper-case character code equals the virtual key code, so 'q'
    // would get the key code 'Q' and still deliver 'q' as its character. Other characters have no
    // such match, so pass letters and digits only.
    for (char c : text)
        records.push_back(key_record(static_cast<WORD>(std::toupper(c)), true, 0, static_cast<wchar_t>(c)));
    // A read in line input mode completes when the carriage return arrives; without this record a
    // prompt would keep waiting.
    records.push_back(key_record(VK_RETURN, true, 0, L'\r'));
    return records;
}

// 0x03 is the control character of C, the third letter. With processed input off, the press
// reaches the program as a key event like any other.
INPUT_RECORD ctrl_c() { return key_record('C', true, LEFT_CTRL_PRESSED, 0x03); }

// The console of a player: cmd's input mode, PowerShell 5.1's colour table
// (dark magenta and dark yellow changed), a blue page, a title of its own.
constexpr DWORD player_mode = 0x1f7;
// The high digit is the background and the low one the foreground: 1 is blue and F is bright
// white, together 31.
constexpr WORD player_attr = 0x1F;
const wchar_t* const player_title = L"命令提示符";
ColourTable player_colours()
{
    // Two entries differ from the standard table, so a test can tell the player's table from the
    // game's.
    ColourTable table = standard_colours;
    table[5] = RGB(1, 36, 86);
    table[6] = RGB(238, 237, 240);
    return table;
}

// The game started from a shell, and the game double-clicked: alone in its
// console.
std::vector<DWORD> from_a_shell() { return {GetCurrentProcessId(), 4}; }
// The lists differ in length: two process ids for a shell start, one when the game is alone. The
// fatal-end test relies on that difference.
std::vector<DWORD> double_clicked() { return {GetCurrentProcessId()}; }

// The game's console drawing into a screen buffer of its own, so that the
// test program's own output does not mix with it.
class NativeConsoleTest : public ::testing::Test {
protected:
    // The order matters: the player's mode, colours, attribute and title must be in place before
    // the game's console opens, because the tests expect exactly these values back once it ends.
    void SetUp() override
    {
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        // This call fails when standard input is a file or a pipe, and the tests below cannot
        // queue key events without a console.
        ASSERT_TRUE(GetConsoleMode(input_, &mode)) << "run this program in a console";
        previous_output_ = GetStdHandle(STD_OUTPUT_HANDLE);
        buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(buffer_, INVALID_HANDLE_VALUE);
        // open_windows_console is given no handle, so the test's buffer has to be the standard
        // output before it is called.
        SetStdHandle(STD_OUTPUT_HANDLE, buffer_);
        // Keys left from an earlier test or typed meanwhile would end waits too early and upset
        // the counts of queued events.
        FlushConsoleInputBuffer(input_);
        // The mode includes the extended-flags bit 0x80, without which Windows ignores the quick
        // edit bit 0x40.
        SetConsoleMode(input_, player_mode);
        write_colours(buffer_, player_colours());
        SetConsoleTextAttribute(buffer_, player_attr);
        SetConsoleTitleW(player_title);
        // The test program may itself run in Windows Terminal. Without the variable, opening the
        // console enlarges an 80 by 25 window to 80 by 32, whatever the tests were started from.
        SetEnvironmentVariableW(L"WT_SESSION", nullptr);
        console_ = open_windows_console(from_a_shell);
    }

    void TearDown() override
    {
        // The game's console ends first, while its buffer is still open and still the standard
        // output, since ending it writes the player's settings back.
        console_.reset();
        SetStdHandle(STD_OUTPUT_HANDLE, previous_output_);
        // GoogleTest runs TearDown even after SetUp stopped at a failed assertion, so the buffer
        // may not have been created.
        if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
        FlushConsoleInputBuffer(input_);
    }

    // Row r of the buffer, trailing blanks removed. A wide character that
    // the console spreads over two cells is counted once.
    std::wstring row(SHORT r) const
    {
        // Reads the full width of the buffer, not just the visible window, and keeps as many cells
        // as the call reports.
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(buffer_, &info);
        std::wstring cells(static_cast<size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(buffer_, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, r}, &read);
        cells.resize(read);
        std::wstring text;
        // A character from 0x1100 up that equals the one before it is dropped, so the cells A 墙 墙
        // B give "A墙B". Two equal wide characters side by side therefore also come out as one;
        // expected texts must not contain such a pair.
        for (wchar_t c : cells)
            if (!(c >= 0x1100 && !text.empty() && text.back() == c)) text += c;
        // On a blank row nothing is found, and npos + 1 wraps to 0, which gives the empty string.
        // Blanks at the start of a row are kept.
        return text.substr(0, text.find_last_not_of(L' ') + 1);
    }

    // The arguments are row, then column, while COORD takes the column first: attr_at(1, 5) reads
    // COORD{5, 1}.
    WORD attr_at(SHORT r, SHORT c) const
    {
        WORD attr = 0;
        DWORD read = 0;
        ReadConsoleOutputAttribute(buffer_, &attr, 1, COORD{c, r}, &read);
        return attr;
    }

    DWORD mode() const
    {
        DWORD mode = 0;
        GetConsoleMode(input_, &mode);
        return mode;
    }

    // The attribute the next written text would take, as opposed to attr_at, which reads what a
    // cell already holds.
    WORD attribute() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(buffer_, &info);
        return info.wAttributes;
    }

    ColourTable colours() const
    {
        ColourTable table{};
        read_colours(buffer_, table);
        return table;
    }

    // Static because the title belongs to the console as a whole and not to one screen buffer.
    static std::wstring title()
    {
        wchar_t title[256] = {};
        GetConsoleTitleW(title, 256);
        return title;
    }

    // The visible part of the buffer: columns and rows.
    std::pair<int, int> window() const
    {
        // The window's corners are inclusive, hence the + 1: columns 0 to 79 make 80.
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(buffer_, &info);
        return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
    }

    void set_window(SHORT columns, SHORT rows)
    {
        // The inverse of window(): 80 columns and 32 rows become the corners 0, 0 and 79, 31. TRUE
        // below makes them absolute positions in the buffer, not offsets from the present window.
        const SMALL_RECT area{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
        SetConsoleWindowInfo(buffer_, TRUE, &area);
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
        // A new buffer has its cursor at column 0, so the column after writing one character is
        // its width in cells. The buffer is never made the active one, so nothing shows on screen.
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

    // An ASSERT here returns from this helper alone: the test is marked as failed but runs on.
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
        // Peeking leaves the events in the queue, so a test can look between two waits without
        // changing what the next one finds. The count is updated to the number really copied, and
        // the vector is cut to it.
        if (count > 0) PeekConsoleInputW(input_, records.data(), count, &count);
        records.resize(count);
        return records;
    }

    // The standard handles are borrowed; buffer_ is created in SetUp and closed in TearDown.
    HANDLE input_ = nullptr;
    HANDLE previous_output_ = nullptr;
    HANDLE buffer_ = INVALID_HANDLE_VALUE;
    // Resetting this is how a test ends the game's console; the player's settings are expected
    // back straight after.
    std::unique_ptr<Console> console_;
};

TEST_F(NativeConsoleTest, GbkWrittenByteByByteShowsAsItsCharacters)
{
    const std::string title = utf8_to_gbk("◎砾光迷阵记◎ v1.0.1");
    // A GBK Chinese character has two bytes, so every write here ends in the middle of one or
    // completes it. The console has to hold the first byte until the second arrives.
    for (char byte : title) console_->write(std::string_view(&byte, 1));
    console_->write("\n");
    console_->write(utf8_to_gbk("第二行:墙门"));
    // Where the console gives "◎" fewer cells than a Chinese character, a blank is expected after
    // it to make up the width.
    const std::wstring gap = symbols_drawn_narrow() ? L" " : L"";
    EXPECT_EQ(row(0), L"◎" + gap + L"砾光迷阵记◎" + gap + L" v1.0.1");
    EXPECT_EQ(row(1), L"第二行:墙门");
}

TEST_F(NativeConsoleTest, SymbolsLineUpWithChineseCharacters)
{
    console_->write(utf8_to_gbk("·…◎"));
    // Where a Chinese character takes two cells, the three symbols must bring the cursor to column
    // 6, whether a symbol fills both cells itself or gets a blank.
    EXPECT_EQ(cursor().X, 3 * cells_of(0x4E2D)) << "as wide as three Chinese characters";
    console_->write("x");
    const std::wstring gap = symbols_drawn_narrow() ? L" " : L"";
    EXPECT_EQ(row(0), L"·" + gap + L"…" + gap + L"◎" + gap + L"x");
}

TEST_F(NativeConsoleTest, TextTakesTheAttributeInForce)
{
    // 110 is 6 * 16 + 14, a background of 6 under a foreground of 14, so the background half is
    // tested as well.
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
    // The attribute is changed after the text was written, so finding 31 in both rows shows that
    // the clear recolours cells as well as blanking them.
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
    // Only the lead byte is written. "O" is 0x4F, which lies in the GBK trail byte range from
    // 0x40, so a lead byte still held would join with it and the row would not read "OK".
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
        // The size is a percentage of the cell's height, and 1 is the smallest value Windows
        // accepts.
        EXPECT_EQ(info.dwSize, 1u);
        EXPECT_EQ(info.bVisible != 0, visible);
    }
}

TEST_F(NativeConsoleTest, AWaitTakesOneKeyPressAndLeavesTheNext)
{
    // A release and a lone Ctrl do not end the wait; D does; S stays queued.
    queue({key_record('A', false), key_record(VK_CONTROL, true), key_record('D', true), key_record('S', true)});
    console_->wait_key();
    // The release, the lone Ctrl and D are gone, and S is left for the next wait. Had the first
    // wait taken S too, the second would find no key and block.
    const std::vector<INPUT_RECORD> left = queued();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Event.KeyEvent.wVirtualKeyCode, 'S');
    console_->wait_key();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(row(0), L"") << "a wait shows nothing";
}

TEST_F(NativeConsoleTest, TheFirstKeyWaitSaysOnceOnTheLastRowThatTheInputMethodMustBeInEnglishMode)
{
    // With 32 rows visible from the top, the last one is row 31, where the notice is expected.
    set_window(80, 32);
    console_->write(utf8_to_gbk("按任意键继续游戏"));
    queue({key_record('D', true), key_record('D', true)});
    // Noted before the wait, because writing the notice moves the cursor and it has to be put
    // back.
    const COORD after_prompt = cursor();
    console_->wait_key();
    EXPECT_EQ(row(31), L"提示:请把中文输入法切换到英文模式,否则游戏收不到按键。");
    EXPECT_EQ(row(0), L"按任意键继续游戏");
    EXPECT_EQ(cursor().X, after_prompt.X) << "the cursor stays after the prompt";
    EXPECT_EQ(cursor().Y, after_prompt.Y);
    // The clear removes the notice, so an empty last row after the second wait proves it was not
    // written again.
    console_->clear();
    console_->wait_key();
    EXPECT_EQ(row(31), L"") << "said once";
}

TEST_F(NativeConsoleTest, ACtrlZTypedDuringANarrationSkipsItAndEndsNoLaterWait)
{
    queue({key_record('D', true), key_record('Z', true, LEFT_CTRL_PRESSED), key_record('Z', false, LEFT_CTRL_PRESSED),
           key_record('W', true)});
    // Both the press and the release of Ctrl+Z must go, or a later wait could meet them. D, typed
    // before, and W, typed after, stay in their order.
    EXPECT_TRUE(console_->poll_skip());
    const std::vector<INPUT_RECORD> left = queued();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Event.KeyEvent.wVirtualKeyCode, 'D');
    EXPECT_EQ(left[1].Event.KeyEvent.wVirtualKeyCode, 'W');
}

TEST_F(NativeConsoleTest, OtherKeysTypedDuringANarrationStayQueued)
{
    // Z without Ctrl and Ctrl with another key: neither half of the combination is enough to skip.
    queue({key_record('Z', true), key_record('D', true, LEFT_CTRL_PRESSED)});
    EXPECT_FALSE(console_->poll_skip());
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(NativeConsoleTest, ACtrlZTypedAtThePromptIsDroppedFromTheAnswer)
{
    // 0x1A is the character Ctrl+Z delivers. It comes ahead of the answer, so it would be the
    // first character read if it were kept.
    std::vector<INPUT_RECORD> records{key_record('Z', true, LEFT_CTRL_PRESSED, 0x1A)};
    for (const INPUT_RECORD& record : typed_line("Q000")) records.push_back(record);
    queue(records);
    EXPECT_EQ(read_word(*console_), "Q000");
}

TEST_F(NativeConsoleTest, KeysAreReadWithNoLineInputProcessedInputOrQuickEdit)
{
    EXPECT_EQ(mode(), key_mode(player_mode));
    // Ctrl+S and Ctrl+A are the game's shots and Ctrl+S opens the shop: each
    // ends a wait as the key it is.
    queue({key_record('S', true, LEFT_CTRL_PRESSED, 0x13), key_record('A', true, LEFT_CTRL_PRESSED, 0x01)});
    // Two presses for two waits: the empty queue afterwards shows that neither was swallowed by
    // the console's own line editing and that each ended one wait.
    console_->wait_key();
    console_->wait_key();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(mode(), key_mode(player_mode));
}

TEST_F(NativeConsoleTest, AnAnswerIsTypedWithTheConsolesEchoAndTheKeyModeComesBack)
{
    // The console echoes into the buffer it shows.
    SetConsoleActiveScreenBuffer(buffer_);
    queue(typed_line("Q000"));
    EXPECT_EQ(read_word(*console_), "Q000");
    // The former screen comes back before the checks and before TearDown closes the buffer.
    SetConsoleActiveScreenBuffer(previous_output_);
    EXPECT_EQ(row(0), L"Q000") << "the console echoed the answer as it was typed";
    // The echo needs line input, which the key mode lacks, so the mode is changed for the answer
    // and must be back by now.
    EXPECT_EQ(mode(), key_mode(player_mode));
}

// Does this console keep the colour table it is given? (Wine's does not.)
bool keeps_colour_tables(HANDLE buffer)
{
    // One entry is changed so that the probe differs from the standard table. The write may report
    // success and still have no effect, so the table is read back and compared.
    ColourTable table = standard_colours;
    table[3] = RGB(1, 2, 3);
    ColourTable seen{};
    return write_colours(buffer, table) && read_colours(buffer, seen) && seen == table;
}

TEST_F(NativeConsoleTest, TheGameRunsInItsOwnColoursAndTitleAndPutsThePlayersBack)
{
    if (keeps_colour_tables(buffer_)) {
        // The probe has just overwritten the buffer's colours. The console is ended, the player's
        // table written again and the console reopened, so that it starts from the player's
        // colours and not from the probe's.
        console_.reset();
        write_colours(buffer_, player_colours());
        console_ = open_windows_console(from_a_shell);
        EXPECT_EQ(colours(), standard_colours);
    }
    EXPECT_EQ(attribute(), 7) << "the game's own attribute before its first clear";
    EXPECT_EQ(title(), L"砾光迷阵记");
    console_->clear();
    EXPECT_EQ(attr_at(0, 0), 7);
    // A cell far from the corner, to show that the clear reaches the whole screen.
    EXPECT_EQ(attr_at(20, 70), 7);

    // A changed attribute and a hidden cursor, so that the checks after the end cannot pass merely
    // because nothing was touched.
    console_->set_attr(12);
    console_->show_cursor(false);
    console_.reset();
    EXPECT_EQ(mode(), player_mode);
    if (keeps_colour_tables(buffer_)) {
        EXPECT_EQ(colours(), player_colours());
    }
    EXPECT_EQ(attribute(), player_attr);
    EXPECT_EQ(title(), player_title);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(buffer_, &cursor);
    EXPECT_TRUE(cursor.bVisible);
}

TEST_F(NativeConsoleTest, TheStandardColourTableIsSetForTheRunAndThePlayersPutBack)
{
    // A stand-in table that the test can read whatever the console keeps.
    ColourTable shown = player_colours();
    std::vector<HANDLE> written_to;
    ColourTables tables;
    // These functions refer to local variables, so the console opened with them has to end inside
    // this test, as the reset below does.
    tables.read = [&](HANDLE, ColourTable& table) {
        table = shown;
        return true;
    };
    tables.write = [&](HANDLE out, const ColourTable& table) {
        shown = table;
        written_to.push_back(out);
        return true;
    };
    console_.reset();
    console_ = open_windows_console(from_a_shell, tables);
    EXPECT_EQ(shown, standard_colours);
    console_->set_attr(110);
    console_->write(utf8_to_gbk("◎迷"));
    console_.reset();
    EXPECT_EQ(shown, player_colours());
    // Round brackets build a vector of two elements, both buffer_: one write of the standard table
    // at the start and one of the player's at the end.
    EXPECT_EQ(written_to, std::vector<HANDLE>(2, buffer_)) << "the game's screen buffer, once each way";
}

TEST_F(NativeConsoleTest, TheClosingWaitSaysSoOnItsOwnLineAndTakesOneKeyPress)
{
    console_->set_attr(12);
    console_->write(utf8_to_gbk("读入存档码错误,代码:0x01"));
    // The Shift press and the release of Q must not count. The press of Q ends the wait, and W
    // stays queued.
    queue({key_record(VK_SHIFT, true), key_record('Q', false), key_record('Q', true), key_record('W', true)});
    wait_before_closing(input_, buffer_);
    EXPECT_EQ(row(0), L"读入存档码错误,代码:0x01");
    EXPECT_EQ(row(1), L"按任意键退出");
    // The message before it was written in 12 without a line end, so the wait has to start a new
    // line and return to attribute 7 by itself.
    EXPECT_EQ(attr_at(1, 0), 7);
    const std::vector<INPUT_RECORD> left = queued();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Event.KeyEvent.wVirtualKeyCode, 'W');
}

TEST_F(NativeConsoleTest, WindowsTerminalIsNotResizedAndTheGameHoldsUnderTheSizeNotice)
{
    struct Case {
        const wchar_t* terminal_session;
        std::pair<int, int> window;
    };
    const Case cases[] = {{nullptr, {80, 32}}, {L"5f0d2c1e-0000-4000-8000-000000000000", {80, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal_session ? "Windows Terminal" : "the console's own window");
        // Ending the console before the resize lets the next one open on a window of exactly 80 by
        // 25.
        console_.reset();
        set_window(80, 25);
        ASSERT_EQ(window(), std::make_pair(80, 25));
        SetEnvironmentVariableW(L"WT_SESSION", c.terminal_session);
        console_ = open_windows_console(from_a_shell);
        EXPECT_EQ(window(), c.window);
    }
    // A screen that fits shows as drawn.
    console_->clear();
    // The second case left 25 rows. Twenty lines and the cursor's row after them need 21, so no
    // notice appears.
    for (int line = 1; line <= 20; ++line) console_->write("line " + std::to_string(line) + "\n");
    EXPECT_EQ(row(0), L"line 1");
    EXPECT_EQ(row(19), L"line 20");
}

TEST_F(NativeConsoleTest, AScreenLargerThanTheWindowShowsTheSizeNoticeAndHoldsUntilItFits)
{
    // The console from SetUp was opened without the variable and may have enlarged the window, so
    // it is ended and the window made small again before a new one opens.
    console_.reset();
    set_window(80, 25);
    SetEnvironmentVariableW(L"WT_SESSION", L"5f0d2c1e-0000-4000-8000-000000000000");
    console_ = open_windows_console(from_a_shell);
    console_->clear();
    // The screen is drawn until it would run past the window's last row.
    for (int line = 1; line <= 30; ++line) {
        // The first line gets a colour of its own, so the checks after the redraw also show that
        // attributes come back with the text.
        console_->set_attr(line == 1 ? 14 : 7);
        console_->write("line " + std::to_string(line) + "\n");
    }
    const std::wstring notice = L"本画面需要 7 列 31 行,当前窗口只有 80 列 25 行。";
    EXPECT_EQ(row(0), L"窗口太小,画面显示不下。");
    EXPECT_EQ(row(1), notice);
    EXPECT_EQ(row(2), L"请把窗口调大,画面随即显示。");
    EXPECT_EQ(row(24), L"") << "the screen did not scroll the notice away";

    // The next wait holds under the notice; a key pressed meanwhile is
    // dropped; the screen comes back as soon as the window is large enough.
    std::thread game([this] { console_->wait_key(); });
    queue({key_record('A', true)});
    set_window(80, 32);
    // The redraw happens on the other thread, so the test looks until the last line appears. The
    // limit turns a redraw that never comes into a failed check rather than an endless loop.
    int looks = 0;
    while (row(29) != L"line 30" && ++looks < 200000) std::this_thread::yield();
    EXPECT_EQ(row(0), L"line 1");
    EXPECT_EQ(row(29), L"line 30");
    EXPECT_EQ(attr_at(0, 0), 14);
    EXPECT_EQ(attr_at(1, 0), 7);
    // Sent only once the screen is back, because a key pressed under the notice is dropped and the
    // join below would then never return.
    queue({key_record('D', true)});
    game.join();
    EXPECT_TRUE(queued().empty()) << "the wait took D, the key pressed after the screen came back";
}

// A window narrower than the screen's lines: the notice asks for the
// columns the screen needs, not for the rows its lines would wrap into.
TEST_F(NativeConsoleTest, TheSizeNoticeAsksForTheColumnsOfAScreenWiderThanTheWindow)
{
    console_.reset();
    set_window(50, 26);
    SetEnvironmentVariableW(L"WT_SESSION", L"5f0d2c1e-0000-4000-8000-000000000000");
    console_ = open_windows_console(from_a_shell);
    ASSERT_EQ(window(), std::make_pair(50, 26));
    console_->clear();
    // Each line of 70 would wrap into two rows in a window of 50, 40 rows in all. The notice must
    // instead count 20 lines and the cursor's row, 21, which fit the 26 rows; only the width is
    // short.
    for (int line = 1; line <= 20; ++line) console_->write(std::string(70, 'x') + "\n");
    EXPECT_EQ(row(0), L"窗口太小,画面显示不下。");
    EXPECT_EQ(row(1), L"本画面需要 70 列 21 行,当前窗口只有 50 列 26 行。");
    EXPECT_EQ(row(2), L"请把窗口调大,画面随即显示。");
}

// liguang.exe, two folders up from this test program.
std::wstring game_program()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The first cut removes the program's file name and the next two a folder each: a\b\c\test.exe
    // becomes a\b\c, then a\b, then a.
    for (int up = 0; up < 3; ++up) folder.resize(folder.find_last_of(L"\\/"));
    return folder + L"\\liguang.exe";
}

// Runs liguang.exe with one argument, its output going to `output`; its
// exit status.
DWORD run_game(const std::wstring& argument, HANDLE output)
{
    // A child process receives only handles marked as inheritable, and only when CreateProcessW is
    // told to inherit, as it is below.
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    // CreateProcessW may modify the command line in place, so it needs a writable string. The
    // quotes keep a path with blanks together as one word.
    std::wstring line = L"\"" + game_program() + L"\" " + argument;
    PROCESS_INFORMATION process{};
    // A program that cannot be started gives a status that matches neither the 0 nor the 2 the
    // tests expect.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 60000);
    // If the program is still running after the minute, the call below yields STILL_ACTIVE, 259,
    // which fails the comparison as well.
    DWORD status = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

TEST_F(NativeConsoleTest, HelpAndVersionShowAsWideTextInTheConsoleAndInItsCodePageElsewhere)
{
    // Chinese unless the environment asks for English.
    wchar_t language[64] = {};
    const bool had_language = GetEnvironmentVariableW(L"LANG", language, 64) > 0;
    // The child is started with no environment block of its own, so it inherits this process's
    // variables, and a language set here takes effect in it.
    SetEnvironmentVariableW(L"LANG", L"zh_CN.UTF-8");
    ASSERT_EQ(run_game(L"--help", buffer_), 0u);
    EXPECT_EQ(row(0), L"用法:liguang [-h | --help | -V | --version | --check]");
    EXPECT_EQ(row(3), L"砾光迷阵记(Liguang),一个文字界面的解谜冒险游戏。");
    // Besides blanking the buffer, this homes the cursor, so the next run's output begins at row 0
    // again.
    console_->clear();
    ASSERT_EQ(run_game(L"--bogus", buffer_), 2u);
    EXPECT_EQ(row(0), L"liguang: 未知选项 --bogus");
    console_->clear();

    SetEnvironmentVariableW(L"LANG", L"en_US.UTF-8");
    ASSERT_EQ(run_game(L"--help", buffer_), 0u);
    EXPECT_EQ(row(0), L"Usage: liguang [-h | --help | -V | --version | --check]");
    EXPECT_EQ(row(1), L"       liguang --record FILE | --replay FILE");
    EXPECT_EQ(row(3), L"Liguang (砾光迷阵记), a text-mode puzzle adventure.");
    std::wstring all;
    for (SHORT r = 0; r < 20; ++r) all += row(r) + L"\n";
    EXPECT_NE(all.find(L"80 columns and 32 lines"), std::wstring::npos) << "the window size it needs";
    EXPECT_EQ(all.find(L"LC_ALL"), std::wstring::npos) << "no locale on Windows";
    EXPECT_EQ(all.find(L"LANG"), std::wstring::npos);
    console_->clear();
    ASSERT_EQ(run_game(L"--version", buffer_), 0u);
    EXPECT_EQ(row(0), L"v" LIGUANG_VERSION_WIDE);
    console_->clear();
    ASSERT_EQ(run_game(L"--bogus", buffer_), 2u);
    EXPECT_EQ(row(0), L"liguang: unknown option --bogus");
    // The error line comes first and pushes the help down by one: its title stands on row 3 after
    // --help and on row 4 here.
    EXPECT_EQ(row(4), L"Liguang (砾光迷阵记), a text-mode puzzle adventure.");

    // To a file: the console's code page, with the console's line ends.
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    // The process id keeps two test runs at the same time from using one file.
    const std::wstring name = std::wstring(folder) + L"liguang-help-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherited, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_EQ(run_game(L"--help", file), 0u);
    std::string bytes(8192, '\0');
    DWORD got = 0;
    // The child wrote through the same file object, so the shared position stands after its output
    // and has to go back to the start before reading.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    // The file is deleted when its last handle closes, so the content must have been read by now.
    CloseHandle(file);
    bytes.resize(got);
    // A null value removes the variable, which is right when there was none before.
    SetEnvironmentVariableW(L"LANG", had_language ? language : nullptr);
    const std::string title_line = narrow(L"Liguang (砾光迷阵记), a text-mode puzzle adventure.\r\n",
                                          GetConsoleOutputCP());
    EXPECT_NE(bytes.find(title_line), std::string::npos) << bytes;
}

using NativeConsoleDeathTest = NativeConsoleTest;

TEST_F(NativeConsoleDeathTest, CtrlCIsAKeyThatEndsTheGameAtOnceAndPutsTheConsoleBack)
{
    struct Case {
        const char* when;
        std::function<void(Console&)> play;
    };
    // Each of these calls must notice Ctrl+C by itself. The sleep is so long that an exit only at
    // its end would be obvious.
    const Case cases[] = {
        {"at a key wait", [](Console& game) { game.wait_key(); }},
        {"during a narration", [](Console& game) { game.poll_skip(); }},
        {"during an animation of ten minutes", [](Console& game) { game.sleep_ms(600000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EXIT(
            {
                queue({ctrl_c()});
                c.play(*console_);
            },
            ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
        // On Windows the death test's statement runs in a second process, started afresh with its
        // own SetUp but sharing this console. The mode it leaves behind is therefore visible here.
        EXPECT_EQ(mode(), player_mode) << "the ended game put the player's mode back";
        // This process's own console_ is still open and expects the key mode, which the ended
        // process has replaced.
        SetConsoleMode(input_, key_mode(player_mode));
    }
}

TEST_F(NativeConsoleDeathTest, AFatalEndWaitsForAKeyOnlyWhenTheGameOwnsItsConsole)
{
    struct Case {
        const char* what;
        std::vector<DWORD> (*processes)();
        int status;
        bool waits;
    };
    // The game waits only when both conditions hold: it is alone in its console and the status is
    // not 0. The other two cases each break one of them.
    const Case cases[] = {
        {"double-clicked, status 1", double_clicked, 1, true},
        {"from a shell, status 1", from_a_shell, 1, false},
        {"double-clicked, status 0", double_clicked, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that does not wait leaves its X in the shared queue, where it would spoil the
        // next count.
        FlushConsoleInputBuffer(input_);
        EXPECT_EXIT(
            {
                console_.reset();
                auto game = open_windows_console(c.processes);
                queue({key_record('X', true)});
                game->end(c.status);
            },
            ::testing::ExitedWithCode(c.status), "");
        // The input queue is shared with the ended process, so the X it queued is still here
        // unless its closing wait took it.
        EXPECT_EQ(queued().size(), c.waits ? 0u : 1u) << (c.waits ? "no key was taken" : "a key was taken");
        EXPECT_EQ(mode(), player_mode);
    }
}

}  // namespace
}  // namespace liguang::platform
