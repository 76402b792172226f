// The console the tests play the game on: a virtual screen with attributes,
// a script of key events, a virtual clock, the bytes the player types, and a
// record of downloads, opened pages and message boxes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cells.h"
#include "platform/console.h"

namespace liguang::testing {

// Thrown by end(): the program would have ended with this status.
struct ProgramEnded {
    int status;
};

// Thrown by wait_key() when the script has no more key events.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// What the player sees: rows of cells.
class Screen {
public:
    std::vector<std::vector<platform::TextCell>> rows;

    int height() const { return static_cast<int>(rows.size()); }
    // The text of a row in UTF-8, trailing blanks removed ("" past the end).
    std::string row(int r) const;
    std::vector<std::string> text() const;
    // The whole screen as one string, rows joined by '\n'.
    std::string joined() const;
    // The attribute of the cell at console column `col` of row `r`.
    int attr(int r, int col) const;
    // The console column where `utf8` starts in row r, or -1.
    int find(int r, const std::string& utf8) const;
    // The attribute of every cell of `utf8` in row r when they all share one;
    // -1 when the text is missing, -2 when its cells differ.
    int attr_of(int r, const std::string& utf8) const;
    // The first row holding `utf8`, or -1.
    int row_of(const std::string& utf8) const;
};

struct MessageBox {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    Screen behind;        // what was on the screen when it opened
};

class ScriptedConsole : public platform::Console {
public:
    // Key events, each a set of keys held together: "D", "D+S", "Ctrl+Z",
    // "Enter", "Esc", "Space", "Numpad4", "Shift". The event "skip" is a
    // Ctrl+Z typed while a narration plays: only the typewriter takes it.
    explicit ScriptedConsole(std::vector<std::string> keys = {}, std::string typed = "");

    void press(const std::vector<std::string>& keys);
    // What the player types next; replaces what is still unread.
    void type(const std::string& typed);
    // Starts the record anew, as on a console just opened: no frames,
    // clears, sleeps, dice rolled or key events left, no key held, the clock
    // at 0. What the player will type and the rolls to come stay.
    void restart_record();

    // Console
    void write(std::string_view gbk) override;
    void set_attr(std::uint16_t attr) override;
    void clear() override;
    void wait_key() override;
    bool key_down(int vk) override;
    bool poll_skip() override;
    void sleep_ms(int ms) override;
    std::int64_t now_ms() override { return clock_ms; }
    void message_box(std::string_view caption, std::string_view text) override;
    void show_cursor(bool visible) override { cursor_visible = visible; }
    // The typed bytes up to and with the next line end.
    std::string read_line() override;
    std::string fetch(const std::string& url) override;
    bool open_url(const std::string& url) override
    {
        opened.push_back(url);
        return browser_opens;
    }
    // The next of `rolls`; a roll that the test did not set fails the test.
    int roll(int sides) override;
    [[noreturn]] void end(int status) override { throw ProgramEnded{status}; }

    // The screen now, and a copy taken at every wait for a key.
    Screen screen;
    std::vector<Screen> frames;
    // A copy of the screen just before each clear.
    std::vector<Screen> wiped;
    // The attribute in force now, and the screen's clears so far.
    std::uint16_t attr = 7;
    int clears = 0;
    // Virtual time: every sleep in order, and their sum; and a copy of the
    // screen at every sleep (what the player watches while the game waits).
    std::int64_t clock_ms = 0;
    std::vector<int> sleeps;
    std::vector<Screen> sleep_frames;
    // The web: what the server holds per URL (missing: the fetch fails and
    // brings nothing), the fetches made and the pages opened.
    std::map<std::string, std::string> server;
    std::vector<std::string> fetched;
    std::vector<std::string> opened;
    bool browser_opens = true;
    // The dice: the rolls the game will get, in order, and the sides of
    // each roll it asked for.
    std::deque<int> rolls;
    std::vector<int> rolled_sides;
    std::vector<MessageBox> boxes;
    bool cursor_visible = true;
    // Whether the cursor showed at each read of what the player typed.
    std::vector<bool> cursor_at_reads;
    // Key events not yet taken.
    std::vector<std::vector<int>> pending;

private:
    void copy_row(int r);

    std::vector<int> held_;
    std::string typed_;  // what the player types and the game has not read
    platform::Cells cells_;
};

// Parses "Ctrl+D" and the like into virtual-key codes; throws on a name it
// does not know.
std::vector<int> parse_keys(const std::string& event);

// The save code for a progress record, as a player would type it.
std::string code_for(int coins, int progress, std::vector<int> achievements = {0, 0, 0},
                     std::vector<int> purchases = {0, 0});

}  // namespace liguang::testing
