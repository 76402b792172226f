// The one seam between the game and the machine it runs on. The game talks
// only to a Console; each backend hides its OS calls behind it.
//
// The backends live one folder a platform: posix/ (a terminal), win32/ (the
// Windows console) and web/ (a browser page). ansi/ holds the terminal's
// pieces with no I/O of their own: the screen writer and the key decoder.
// Beside this file stands what every platform shares: the cell model that
// turns the game's bytes into a screen (cells.h, game_screen.h), the dice
// (dice.h), the game's data files (data_path.cpp), the save through the
// console (console_save.cpp), the base of the consoles that wrap another
// (forwarding_console.h), and the seams of recordings (new_file.h,
// watch_keys.h), which each platform implements in its folder. The tests'
// scripted console is in tests/support/. To write a backend:
// - implement every operation below, and open_native_console() to make it;
// - wait_key, sleep_ms, message_box and read_line block the game until
//   they are done, as on the Windows console; poll_skip and key_down never
//   block;
// - fetch and open_url may be missing on a platform: fetch then returns
//   nothing, which the game takes as "no answer" from the version host, and
//   open_url returns false;
// - add the backend's files to its list in CMakeLists.txt, under its
//   LIGUANG_PLATFORM name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace liguang::platform {

// The smallest window the game plays in: its biggest screen, level 7, is 25
// rows of 30 two-column cells below a four-line header.
constexpr int smallest_window_columns = 80;
constexpr int smallest_window_rows = 32;

// Windows virtual-key codes the game tests; letters and digits are their
// upper-case ASCII codes.
constexpr int vk_backspace = 8;
constexpr int vk_tab = 9;
constexpr int vk_enter = 13;
constexpr int vk_shift = 16;
constexpr int vk_ctrl = 17;
constexpr int vk_alt = 18;
constexpr int vk_escape = 27;
constexpr int vk_space = 32;
constexpr int vk_end = 35;
constexpr int vk_home = 36;

// The longest the game waits for a download, the most it may bring before
// it is stopped, and the most of it the game reads.
constexpr int fetch_limit_ms = 8000;
// curl's own limit on the download, within the game's wait.
constexpr int curl_time_limit_s = 5;
constexpr long long fetch_max_bytes = 65536;
constexpr std::size_t fetch_read_limit = 1024;
// The most bytes one read of the typed answers brings.
constexpr std::size_t typed_read_limit = 4096;

// Why save_file failed, by its errno, in the player's words (UTF-8): the
// file and the system's reason on a machine's disk, the browser's storage
// in the page.
std::string save_failure_words(int error);

class Console {
public:
    virtual ~Console() = default;

    // The drawing calls (write, set_attr, clear, show_cursor) never wait, on
    // any console: the page leaves them out of what it can suspend
    // (web/asyncify_remove.txt).
    //
    // Shows GBK bytes at the cursor in the current attribute. A lead byte may
    // arrive alone; its trail byte follows in the next call.
    virtual void write(std::string_view gbk) = 0;
    // 16-bit console attribute: fg bits 1 blue, 2 green, 4 red, 8 intensity;
    // bg bits 16..128 the same. It holds for every write until the next one.
    virtual void set_attr(std::uint16_t attr) = 0;
    // Empties the screen and homes the cursor; the attribute stays.
    virtual void clear() = 0;
    // Blocks until one key press, consumes it, shows nothing. The screen is
    // whole here: a recording takes its frame at this call.
    virtual void wait_key() = 0;
    // Is this virtual key down now? Never blocks: the levels poll it to move.
    virtual bool key_down(int vk) = 0;
    // During a narration: has the player asked to skip (Ctrl+Z)? Never blocks.
    virtual bool poll_skip() = 0;
    // Blocks for ms milliseconds of now_ms's clock (the typewriter's and the
    // levels' pace); what was drawn before shows while it waits.
    virtual void sleep_ms(int ms) = 0;
    // Milliseconds on a clock that only moves forward (for pacing).
    virtual std::int64_t now_ms() = 0;
    // Modal error box; returns when dismissed. Texts are GBK.
    virtual void message_box(std::string_view caption, std::string_view text) = 0;
    // Shows or hides the cursor where the next write goes; the game shows it
    // only while the player types an answer.
    virtual void show_cursor(bool visible) = 0;
    // The next bytes the player typed for the typed answers (save code,
    // yes/no, door code): a line with its line end, or, of a line longer
    // than one read or cut off by the end of input, its next piece without
    // one; never more than typed_read_limit bytes. Empty once the input has
    // ended.
    virtual std::string read_line() = 0;
    // Downloads url and waits, for a bounded time and size (through a private
    // file where the platform needs one, gone when it returns). Returns the
    // start of what came, at most fetch_read_limit bytes; nothing on any
    // failure.
    virtual std::string fetch(const std::string& url) = 0;
    // Opens the page in the player's browser without waiting for it; false
    // when it is known that no browser could be asked.
    virtual bool open_url(const std::string& url) = 0;
    // A random number from 1 to sides: seeded from the clock on the real
    // platforms, set by the test on the scripted console.
    virtual int roll(int sides) = 0;
    // The game's save: replace_file (new_file.h) on every platform, with
    // errno EISDIR when a folder stands in the file's place; false, with
    // errno telling why, when it failed. A recording writes down its result
    // and a replay gives it back.
    virtual bool save_file(const std::string& path, std::string_view bytes);
    // Ends the program with this status (the terminal is restored first).
    [[noreturn]] virtual void end(int status) = 0;

    // What the typed answers have read and not used yet: the rest of a
    // line, which answers the next question (text/typed.cpp). Kept by
    // the console that reads the player's input; a wrapper hands on the one
    // of the console it wraps.
    virtual std::string& type_ahead() { return type_ahead_; }

    // Called first by a platform's own end with its status, however the
    // play ended there (by the game, or by the console at the end of the
    // player's input), so that a recording keeps its end.
    std::function<void(int status)> before_end;

private:
    std::string type_ahead_;
};

// The console of the machine the game runs on (terminal or Windows console).
std::unique_ptr<Console> open_native_console();

// Text conversion between the sources' UTF-8 and the game's GBK.
std::string utf8_to_gbk(std::string_view utf8);
std::string gbk_to_utf8(std::string_view gbk);

// At most limit bytes from the start of a regular file, with room for one
// byte more; empty when it is no regular file (a pipe might never end, a
// device never stop) or cannot be read. A link is followed.
std::string read_file(const std::filesystem::path& path, std::size_t limit);

// A data file of the game ("./strings/notice1.qmz"): the path as given when
// it exists from the working directory, else the file beside the program or
// in the data folder it was installed with, else the path as given. Paths
// stay std::filesystem::path (wide characters on Windows) from start to
// end, so a folder of any name works.
std::filesystem::path data_path(const std::string& relative);
// The folder the running program lives in; empty when it cannot be told.
std::filesystem::path program_folder();

}  // namespace liguang::platform
