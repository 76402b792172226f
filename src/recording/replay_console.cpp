/*
 * Runs the game against a recording instead of a player. Each question the game asks takes the
 * next record, which must be of the matching kind, and gets the recorded answer. What the game
 * draws goes into a grid, whose hash is compared at every wait for a key and at the end. With the
 * status line on, the display is redrawn from that grid by paint(); otherwise drawing also passes
 * straight through. Time passes and the watcher's keys are read only inside wait_key, and every
 * ending goes through stop().
 */
#include "recording/replay_console.h"

#include <algorithm>
#include <cerrno>
#include <exception>

#include "platform/console.h"

namespace liguang::recording {
namespace {

// The longest waits for a watcher's key before pass_time paints again.
constexpr int paused_slice_ms = 250;
constexpr int playing_slice_ms = 100;

// Names a record for the mismatch message. Tags that are two answers to one question share a
// wording.
std::string what(Tag tag)
{
    switch (tag) {
    case Tag::frame: return "a wait for a key";
    case Tag::key_up:
    case Tag::key_down: return "a key test";
    case Tag::no_skip:
    case Tag::skip: return "a skip test";
    case Tag::clock: return "a clock read";
    case Tag::roll: return "a roll";
    case Tag::typed:
    case Tag::typed_end: return "a typed answer";
    case Tag::fetch: return "a download";
    case Tag::page_opened:
    case Tag::page_refused: return "a page opened";
    case Tag::save: return "a save";
    case Tag::box: return "a message box";
    case Tag::end: return "the game's end";
    }
    return "a record";
}

// The status line cut to less than a row, so it never wraps; never in the
// middle of a character.
std::string within_a_row(const std::string& gbk)
{
    // Keeps at most 79 columns. At 78, a two-byte character would reach 80 and is left out, while
    // a single byte still fits.
    std::size_t end = 0;
    while (end < gbk.size()) {
        const std::size_t width = platform::is_gbk_lead(static_cast<unsigned char>(gbk[end])) ? 2 : 1;
        if (end + width >= static_cast<std::size_t>(FrameGrid::columns)) break;
        end += width;
    }
    return gbk.substr(0, end);
}

std::string speed_text(int quarters)
{
    if (quarters >= normal_quarters) return std::to_string(quarters / normal_quarters) + "x";
    return quarters == 2 ? "0.5x" : "0.25x";
}

}  // namespace

// A mismatch at frame 0, such as the version check in the constructor, counts as a wrong file and
// gives 2. Once a frame has been counted it gives 1.
int exit_status(const ReplayStopped& stopped)
{
    switch (stopped.why) {
    case ReplayStopped::finished:
    case ReplayStopped::stopped: return 0;
    case ReplayStopped::cut_short: return 1;
    case ReplayStopped::mismatch: return stopped.frame == 0 ? 2 : 1;
    }
    return 1;
}

// The reader views recording.records, so the recording must outlive this console. The version is
// checked before the game can ask anything.
ReplayConsole::ReplayConsole(const Recording& recording, const std::string& game_version, platform::Console& display,
                             ReplayOptions options)
    : recording_(recording),
      reader_(recording.records),
      display_(display),
      options_(std::move(options)),
      speed_quarters_(std::clamp(options_.speed_quarters, slowest_quarters, fastest_quarters))
{
    if (recording.header.game_version != game_version)
        stop(ReplayStopped::mismatch,
             "recorded by liguang " + recording.header.game_version + ", this is " + game_version);
    if (options_.status_line) display_.show_cursor(false);
}

// Never returns, and callers such as take() rely on that. With an on_stop handler nothing is
// thrown, which suits a build without exceptions; a handler that returns ends in terminate.
void ReplayConsole::stop(ReplayStopped::Why why, const std::string& message, int status)
{
    ReplayStopped stopped{why, frame_, "frame " + std::to_string(frame_) + " of " + std::to_string(recording_.frames) + ": " + message, status};
    // The screen as the game last drew it stays, the reason on the status line.
    stopped_ = stopped.message;
    // stopped_ must be set by now, since status() shows it in place of the progress.
    paint();
    if (options_.on_stop) {
        options_.on_stop(stopped);
        std::terminate();
    }
    throw stopped;
}

// Every answer comes through here, so the game must ask in exactly the recorded order. The record
// is used up even when its kind is wrong, but stop() then ends the replay.
Record ReplayConsole::take(std::initializer_list<Tag> kinds, const std::string& asked)
{
    std::optional<Record> record = reader_.next();
    if (!record) {
        stop(ReplayStopped::cut_short, "the recording stops here, cut short before the game's end");
    }
    if (std::find(kinds.begin(), kinds.end(), record->tag) == kinds.end())
        stop(ReplayStopped::mismatch, "the game no longer matches the recording: it asked for " + asked +
                                          " where the recording has " + what(record->tag));
    return *record;
}

// With a status line the display is left to paint(), or the two would overwrite each other.
void ReplayConsole::write(std::string_view gbk)
{
    grid_.write(gbk);
    if (!options_.status_line) display_.write(gbk);
}

void ReplayConsole::set_attr(std::uint16_t attr)
{
    grid_.set_attr(attr);
    if (!options_.status_line) display_.set_attr(attr);
}

void ReplayConsole::clear()
{
    grid_.clear();
    if (!options_.status_line) display_.clear();
}

void ReplayConsole::show_cursor(bool visible)
{
    if (!options_.status_line) display_.show_cursor(visible);
}

// The frame is counted before the hash is compared, so a mismatch names the frame that differs.
// stepping_ is cleared before pass_time, which would otherwise run straight through this frame
// too; a paused replay thus halts here again.
void ReplayConsole::wait_key()
{
    const Record record = take({Tag::frame}, "a wait for a key");
    ++frame_;
    if (record.second != grid_.hash())
        stop(ReplayStopped::mismatch, "the game no longer matches the recording: the screen differs");
    stepping_ = false;
    if (options_.on_frame) options_.on_frame(frame_);
    pass_time(record.number);
}

// The key must match as well as the kind, since an answer for another key would mislead the game
// unnoticed.
bool ReplayConsole::key_down(int vk)
{
    const Record record = take({Tag::key_down, Tag::key_up}, "a key test");
    if (static_cast<int>(record.number) != vk)
        stop(ReplayStopped::mismatch, "the game no longer matches the recording: it tested key " + std::to_string(vk) +
                                          " where the recording has key " + std::to_string(record.number));
    return record.tag == Tag::key_down;
}

bool ReplayConsole::poll_skip() { return take({Tag::skip, Tag::no_skip}, "a skip test").tag == Tag::skip; }

// Adds up recorded steps and reads no real clock, so pauses and speed never reach the game. Steps
// of 0, 40 and 25 move it by 0, 40 and 65 in total.
std::int64_t ReplayConsole::now_ms()
{
    clock_ += take({Tag::clock}, "a clock read").number;
    return clock_;
}

// Painting first brings the display up to date behind the box. The recorded time is not used: the
// box is shown through the display's own call.
void ReplayConsole::message_box(std::string_view caption, std::string_view text)
{
    take({Tag::box}, "a message box");
    paint();
    display_.message_box(caption, text);
}

// The game gets the whole piece, and an empty one for the end of input. last_typed_ keeps only the
// first 8 bytes of the current line, for the status line.
std::string ReplayConsole::read_line()
{
    const Record record = take({Tag::typed, Tag::typed_end}, "a typed answer");
    for (char byte : record.bytes) {
        if (byte == '\n') last_typed_.clear();
        else if (last_typed_.size() < 8) last_typed_ += byte;
    }
    return record.bytes;
}

std::string ReplayConsole::fetch(const std::string&) { return take({Tag::fetch}, "a download").bytes; }

bool ReplayConsole::open_url(const std::string&)
{
    return take({Tag::page_opened, Tag::page_refused}, "a page opened").tag == Tag::page_opened;
}

// The sides are compared first, so a changed die is reported here and not as a later screen
// difference.
int ReplayConsole::roll(int sides)
{
    const Record record = take({Tag::roll}, "a roll");
    if (static_cast<int>(record.number) != sides)
        stop(ReplayStopped::mismatch, "the game no longer matches the recording: it rolled a die of " +
                                          std::to_string(sides) + " sides where the recording has " +
                                          std::to_string(record.number));
    return static_cast<int>(record.second);
}

// Writes nothing to disk. A failure brings back its errno, stored one higher so that 0 can mean
// success: 14 sets errno to 13.
bool ReplayConsole::save_file(const std::string&, std::string_view)
{
    const Record record = take({Tag::save}, "a save");
    if (record.number == 0) return true;
    errno = static_cast<int>(record.number) - 1;
    return false;
}

// Reaching the end record is not enough: the status and the last screen must match too.
void ReplayConsole::end(int status)
{
    const Record record = take({Tag::end}, "the game's end");
    if (static_cast<int>(record.number) != status || record.second != grid_.hash())
        stop(ReplayStopped::mismatch, "the game no longer matches the recording: it ended otherwise");
    paint();
    stop(ReplayStopped::finished, "the game ended with status " + std::to_string(status), status);
}

// Waits out a recorded pause, scaled by speed: 1000 ms at twice the normal speed leaves 500. While
// paused it loops with left unchanged until the watcher resumes, steps or quits.
void ReplayConsole::pass_time(std::int64_t ms)
{
    std::int64_t left = ms * normal_quarters / speed_quarters_;
    for (;;) {
        // A step runs on to its frame without waiting.
        if (stepping_) return;
        if (!paused_ && left <= 0) return;
        paint();
        // With no keys to watch for, the whole pause is slept in one go.
        if (!options_.keys) {
            display_.sleep_ms(static_cast<int>(left));
            return;
        }
        const int slice = paused_ ? paused_slice_ms : static_cast<int>(std::min<std::int64_t>(left, playing_slice_ms));
        const std::int64_t start = display_.now_ms();
        const int key = options_.keys->next(slice);
        // Measured on the display's clock, because a key can end the slice early. Paused time is
        // not taken off.
        if (!paused_) left -= display_.now_ms() - start;
        if (key != 0 && !obey(key, left)) return;
    }
}

// Returns false only for a step, which ends the current wait at once. Quitting leaves through
// stop().
bool ReplayConsole::obey(int key, std::int64_t& left)
{
    const int before = speed_quarters_;
    switch (key) {
    case ' ': paused_ = !paused_; break;
    case '+': speed_quarters_ = std::min(speed_quarters_ * 2, fastest_quarters); break;
    case '-': speed_quarters_ = std::max(speed_quarters_ / 2, slowest_quarters); break;
    case '.':
        // A step counts only while paused; during play the key does nothing.
        if (!paused_) break;
        stepping_ = true;
        return false;
    case 'q':
    case platform::watch_ctrl_c: stop(ReplayStopped::stopped, "stopped by the watcher");
    default: break;
    }
    // What is left was scaled for the old speed. With 600 ms left, doubling the speed makes it
    // 300; an unchanged speed leaves it as it was.
    left = left * before / speed_quarters_;
    return true;
}

// The text is UTF-8, so the typed GBK bytes are converted here and paint() converts the whole line
// back.
std::string ReplayConsole::status() const
{
    if (!stopped_.empty()) return "回放 " + stopped_;
    std::string line = "回放 " + std::to_string(frame_) + "/" + std::to_string(recording_.frames) + "帧 " +
                       speed_text(speed_quarters_) + (paused_ ? " 已暂停" : "");
    if (!last_typed_.empty()) line += " 输入:" + platform::gbk_to_utf8(last_typed_);
    return line + "  空格:暂停/继续 +-:速度 .:单步 q:退出";
}

// The game's screen as the grid holds it, then the status line; the
// display's own writer sends only what changed.
void ReplayConsole::paint()
{
    if (!options_.status_line) return;
    // Clearing with the game's own blank attribute lets the rows below leave out their trailing
    // blanks.
    display_.set_attr(grid_.cleared_attr());
    display_.clear();
    const int rows = grid_.used_rows();
    for (int row = 0; row < rows; ++row) {
        int end = FrameGrid::columns;
        while (end > 0 && grid_.at(row, end - 1).glyph == " " && grid_.at(row, end - 1).attr == grid_.cleared_attr()) --end;
        int col = 0;
        while (col < end) {
            const std::uint16_t attr = grid_.at(row, col).attr;
            std::string run;
            // Gathers neighbouring cells of one attribute into a single write. The right half of a
            // wide character has an empty glyph, so it adds no bytes while col still advances.
            for (; col < end && grid_.at(row, col).attr == attr; ++col) run += grid_.at(row, col).glyph;
            display_.set_attr(attr);
            display_.write(run);
        }
        display_.set_attr(grid_.cleared_attr());
        // A row filled to the last column gets no newline and relies on the display to wrap.
        if (end < FrameGrid::columns) display_.write("\n");
    }
    // The status line follows directly below the last used row.
    display_.set_attr(8);
    display_.write(within_a_row(platform::utf8_to_gbk(status())));
    display_.sleep_ms(0);
}

}  // namespace liguang::recording
