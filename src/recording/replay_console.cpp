/*
 * Answers the game's console calls from a recording, record by record, and compares the screen the
 * game draws with the recorded hash at each wait for a key. Calls that need an answer go through
 * take(), which returns the next record or ends the replay; drawing goes to the grid, and straight
 * to the display only without a status line. Time passes in pass_time(), which paints, reads the
 * watcher's keys and hands them to obey(). A seek forward plays unseen until frame_ reaches
 * seek_to_; a seek back leaves by throwing ReplaySeek, or asks on_seek_back where on_stop is set.
 */
#include "recording/replay_console.h"

#include <algorithm>
#include <cerrno>
#include <exception>

#include "platform/console.h"
#include "recording/recorded_errno.h"

namespace liguang::recording {
namespace {

constexpr int paused_slice_ms = 250;
constexpr int playing_slice_ms = 100;

// The most columns of GBK text, never cut in the middle of a character (in
// GBK a character's bytes are its columns).
std::string within(const std::string& gbk, std::size_t columns)
{
    // The end moves by whole characters: with 3 columns and two wide characters it reaches 2, and
    // 2 + 2 would pass 3, so one character is kept.
    std::size_t end = 0;
    while (end < gbk.size()) {
        const std::size_t width = platform::is_gbk_lead(static_cast<unsigned char>(gbk[end])) ? 2 : 1;
        if (end + width > columns) break;
        end += width;
    }
    // A lead byte at the very end of the text can take the end one past its size; substr clamps
    // that.
    return gbk.substr(0, end);
}

// The status line stays shorter than a row, so it never wraps.
std::string within_a_row(const std::string& gbk) { return within(gbk, platform::GameScreen::columns - 1); }

// The lines of a message box (GBK): its caption, its text's lines and its
// button, each at most a box's width.
std::vector<std::string> box_lines(std::string_view caption, std::string_view text)
{
    // paint_box_row() adds 4 columns of margin to the widest line, so this bound keeps the whole
    // box at least 4 columns narrower than the screen.
    constexpr std::size_t widest = platform::GameScreen::columns - 8;
    std::vector<std::string> lines{within(std::string(caption), widest)};
    std::size_t from = 0;
    // Runs at least once, so an empty text still gives one empty line, and a text ending in a line
    // end gives an empty last one. On the last line end is npos, and substr clamps the huge count.
    for (;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(within(std::string(text.substr(from, end - from)), widest));
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    // The button must stay last: paint_box_row() knows it by its position, as it knows the caption
    // by being first.
    lines.push_back(platform::utf8_to_gbk("[确定]"));
    return lines;
}

constexpr std::uint16_t box_caption_attr = 0x1F;
constexpr std::uint16_t box_attr = 0x70;

std::string speed_text(int quarters)
{
    // Whole multiples by integer division: 4 quarters read 1x, 64 read 16x.
    if (quarters >= normal_quarters) return std::to_string(quarters / normal_quarters) + "x";
    return quarters == 2 ? "0.5x" : "0.25x";
}

}  // namespace

int exit_status(const ReplayStopped& stopped)
{
    switch (stopped.why) {
    case ReplayStopped::finished:
    case ReplayStopped::stopped:
    case ReplayStopped::shared: return 0;
    case ReplayStopped::cut_short:
    case ReplayStopped::mismatch: return 1;
    }
    // Reached only by a value outside the enumerators, which counts as a failure.
    return 1;
}

std::string other_version_words(const std::string& made_by, const std::string& game_version, bool english)
{
    return english ? "recorded by liguang " + made_by + ", this is " + game_version
                   : "录像由 liguang " + made_by + " 录制,这是 " + game_version;
}

// The recording and the display are kept by reference and must outlive the console. The later
// members read options_ and not the parameter, which has been moved from by then; this relies on
// options_ being declared before them. A start frame above 0 makes the replay begin as a seek.
ReplayConsole::ReplayConsole(const Recording& recording, const std::string& game_version, platform::Console& display,
                             ReplayOptions options)
    : recording_(recording),
      reader_(recording.records),
      display_(display),
      options_(std::move(options)),
      speed_quarters_(std::clamp(options_.speed_quarters, slowest_quarters, fastest_quarters)),
      paused_(options_.paused),
      seek_to_(options_.start_frame)
{
    // A filler at index 0, so that frame n is found at index n and last_frame() is the size less
    // one: 3 frames give 4 entries.
    frame_hashes_.push_back(0);
    // A reader of its own, so that reader_ still stands at the first record when the game starts.
    RecordReader frames(recording.records);
    while (auto record = frames.next())
        if (record->tag == Tag::frame) frame_hashes_.push_back(record->second);
    const std::string& made_by = recording.header.game_version;
    if (made_by != game_version) other_version_ = other_version_words(made_by, game_version, options_.english);
    if (options_.status_line) display_.show_cursor(false);
}

std::string ReplayConsole::words(std::string_view chinese, std::string_view english) const
{
    return std::string(options_.english ? english : chinese);
}

// Names a record for the mismatch message. Tags that are two answers to the same call share one
// text, so naming a call by its first kind is enough.
std::string ReplayConsole::what(Tag tag) const
{
    switch (tag) {
    case Tag::frame: return words("等一个键", "a wait for a key");
    case Tag::key_up:
    case Tag::key_down: return words("看一个键", "a key test");
    case Tag::no_skip:
    case Tag::skip: return words("看是否跳过", "a skip test");
    case Tag::clock: return words("读时钟", "a clock read");
    case Tag::roll: return words("掷骰子", "a roll");
    case Tag::typed:
    case Tag::typed_end: return words("读输入", "a typed answer");
    case Tag::fetch: return words("下载", "a download");
    case Tag::page_opened:
    case Tag::page_refused: return words("打开网页", "a page opened");
    case Tag::save: return words("存档", "a save");
    case Tag::box: return words("消息框", "a message box");
    case Tag::end: return words("游戏结束", "the game's end");
    case Tag::shared: return words("分享之处", "where it was shared");
    }
    return words("一条记录", "a record");
}

// Each way a replay stops ends here. The frame number and count go before the message, and a
// mismatch also names the version that made the recording, if it was another one.
void ReplayConsole::stop(ReplayStopped::Why why, const std::string& message, int status)
{
    const std::string frame = std::to_string(frame_);
    const std::string frames = std::to_string(recording_.frames);
    std::string line = words("第" + frame + "帧(共" + frames + "帧):", "frame " + frame + " of " + frames + ": ") +
                       message;
    if (why == ReplayStopped::mismatch && !other_version_.empty())
        line += words("(", " (") + other_version_ + words(")", ")");
    ReplayStopped stopped{why, frame_, line, status};
    // The screen as the game last drew it stays, the reason on the status line.
    stopped_ = stopped.message;
    // With stopped_ set, status() returns the reason alone, and with the box gone the paint shows
    // the game's screen uncovered.
    box_.clear();
    paint();
    // Where a callback is set nothing is thrown. Should it return, terminate() keeps the
    // [[noreturn]] promise that the callers rely on, as they have no code after the call.
    if (options_.on_stop) {
        options_.on_stop(stopped);
        std::terminate();
    }
    throw stopped;
}

void ReplayConsole::no_longer_matching(const std::string& why)
{
    stop(ReplayStopped::mismatch, words("游戏与录像不再相符:", "the game no longer matches the recording: ") + why);
}

// Returns only with a record of a wanted kind; each other outcome leaves through stop(). The list
// must not be empty, since its first kind names the call in the message.
Record ReplayConsole::take(std::initializer_list<Tag> kinds)
{
    std::optional<Record> record = reader_.next();
    if (!record)
        stop(ReplayStopped::cut_short,
             words("录像到此为止,游戏还没有结束就断了", "the recording stops here, cut short before the game's end"));
    // Tested before the end record is handled below, so end(), which asks for that record, gets it
    // back and can compare the game's real status with it. Below, the record's own status is
    // passed on, so only the screen can differ.
    if (std::find(kinds.begin(), kinds.end(), record->tag) != kinds.end()) return *record;
    // The game's console ended the play in the middle of this call, as at
    // the end of the player's input.
    if (record->tag == Tag::end) finish(*record, static_cast<int>(record->number));
    if (record->tag == Tag::shared)
        stop(ReplayStopped::shared,
             words("录像在这里分享,游戏当时还在进行", "the play was shared here, while it was still going"));
    no_longer_matching(words("游戏要" + what(*kinds.begin()) + ",录像里却是" + what(record->tag),
                             "it asked for " + what(*kinds.begin()) + " where the recording has " + what(record->tag)));
}

// Even an ending is checked: both the status and the final screen must agree with the recording,
// or it counts as a mismatch.
void ReplayConsole::finish(const Record& end, int status)
{
    if (static_cast<int>(end.number) != status || end.second != grid_.hash())
        no_longer_matching(words("游戏的结束与录像不同", "it ended otherwise"));
    const std::string code = std::to_string(status);
    stop(ReplayStopped::finished, words("游戏结束,退出状态 " + code, "the game ended with status " + code), status);
}

void ReplayConsole::write(std::string_view gbk)
{
    // The grid is kept up to date in both modes, as the frame hashes are compared with it; with a
    // status line the display is drawn by paint() alone.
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
    // The cursor is not passed to the grid, so it plays no part in the comparison of screens.
    if (!options_.status_line) display_.show_cursor(visible);
}

void ReplayConsole::wait_key()
{
    const Record record = take({Tag::frame});
    // Counted before the comparison, so that a mismatch is reported with the number of the frame
    // it was found at.
    ++frame_;
    if (record.second != grid_.hash()) no_longer_matching(words("屏幕不同", "the screen differs"));
    // A step ends at this frame; with paused_ still set, pass_time() then holds the replay here.
    // The seek test comes after the count, so the frame sought is itself shown: at frame 5 with
    // seek_to_ 5, seeking() is already false.
    stepping_ = false;
    if (seeking()) return;
    if (options_.on_frame) options_.on_frame(frame_);
    pass_time(record.number);
}

bool ReplayConsole::key_down(int vk)
{
    // The tag carries the answer and the number the key tested, so a test of another key is caught
    // here and not at a later screen.
    const Record record = take({Tag::key_down, Tag::key_up});
    if (static_cast<int>(record.number) != vk) {
        const std::string asked = std::to_string(vk);
        const std::string kept = std::to_string(record.number);
        no_longer_matching(words("游戏看的是键 " + asked + ",录像里是键 " + kept,
                                 "it tested key " + asked + " where the recording has key " + kept));
    }
    return record.tag == Tag::key_down;
}

bool ReplayConsole::poll_skip() { return take({Tag::skip, Tag::no_skip}).tag == Tag::skip; }

std::int64_t ReplayConsole::now_ms()
{
    // The records hold steps, not times: 100, 30 and 30 give the game 100, 130 and 160. The
    // watcher's speed and pauses therefore never reach the game's clock.
    clock_ += take({Tag::clock}).number;
    return clock_;
}

// The box shows over the screen for as long as it stayed, at the replay's
// speed; the watcher's keys act meanwhile, and nobody has to dismiss it.
void ReplayConsole::message_box(std::string_view caption, std::string_view text)
{
    const Record record = take({Tag::box});
    // Filled only while pass_time() runs, since that is where the box gets painted.
    box_ = box_lines(caption, text);
    if (!options_.status_line) display_.message_box(caption, text);
    pass_time(record.number);
    box_.clear();
}

std::string ReplayConsole::read_line()
{
    const Record record = take({Tag::typed, Tag::typed_end});
    // Keeps the start of the line being typed, at most 8 bytes, for the status line. It carries
    // over between calls, and a line end empties it: "12\n34" leaves "34".
    for (char byte : record.bytes) {
        if (byte == '\n')
            last_typed_.clear();
        else if (last_typed_.size() < 8)
            last_typed_ += byte;
    }
    return record.bytes;
}

// Nothing is downloaded and the address is not compared; the recorded bytes are the answer.
std::string ReplayConsole::fetch(const std::string&) { return take({Tag::fetch}).bytes; }

bool ReplayConsole::open_url(const std::string&)
{
    return take({Tag::page_opened, Tag::page_refused}).tag == Tag::page_opened;
}

int ReplayConsole::roll(int sides)
{
    // The number is the die's sides, checked against the call, and the second value is what was
    // rolled.
    const Record record = take({Tag::roll});
    if (static_cast<int>(record.number) != sides) {
        const std::string asked = std::to_string(sides);
        const std::string kept = std::to_string(record.number);
        no_longer_matching(words("游戏掷的是 " + asked + " 面的骰子,录像里是 " + kept + " 面",
                                 "it rolled a die of " + asked + " sides where the recording has " + kept));
    }
    return static_cast<int>(record.second);
}

bool ReplayConsole::save_file(const std::string&, std::string_view)
{
    // Nothing is written. 0 stands for success and a failure is kept as its error number plus one,
    // so a recorded 14 is error 13, put through native_errno() before the game sees it in errno.
    const Record record = take({Tag::save});
    if (record.number == 0) return true;
    errno = native_errno(static_cast<int>(record.number) - 1);
    return false;
}

void ReplayConsole::end(int status) { finish(take({Tag::end}), status); }

// Spends a recorded time at the watcher's speed and takes the watcher's keys meanwhile. It returns
// when the time is used up, or at once when a key starts a step or a seek.
void ReplayConsole::pass_time(std::int64_t ms)
{
    if (seeking()) return;
    // In the display's milliseconds: 1000 recorded ms at 8 quarters (2x) take 500, at 1 quarter
    // 4000.
    std::int64_t left = ms * normal_quarters / speed_quarters_;
    for (;;) {
        // A step runs on to its frame without waiting.
        if (stepping_) return;
        // A paused replay stays in the loop even with no time left.
        if (!paused_ && left <= 0) return;
        paint();
        if (!options_.keys) {
            display_.sleep_ms(static_cast<int>(left));
            return;
        }
        const int slice = paused_ ? paused_slice_ms : static_cast<int>(std::min<std::int64_t>(left, playing_slice_ms));
        const std::int64_t start = display_.now_ms();
        const int key = options_.keys->next(slice);
        // Measured and not taken as the whole slice, because a key can end the wait early. Time
        // spent paused is not counted.
        if (!paused_) left -= display_.now_ms() - start;
        if (key != 0 && !obey(key, left)) return;
    }
}

// Speed and pause keys let the wait go on; a false return makes pass_time() return to the game.
bool ReplayConsole::obey(int key, std::int64_t& left)
{
    const int before = speed_quarters_;
    switch (key) {
    case ' ': paused_ = !paused_; break;
    case '+': speed_quarters_ = std::min(speed_quarters_ * 2, fastest_quarters); break;
    case '-': speed_quarters_ = std::max(speed_quarters_ / 2, slowest_quarters); break;
    // Works only while paused. stepping_ makes the waits before the next frame pass at once, until
    // wait_key() clears it.
    case '.':
        if (!paused_) break;
        stepping_ = true;
        return false;
    case ']': return seek(next_change());
    case '[': return seek(previous_change());
    case platform::watch_home: return seek(1);
    case platform::watch_end: return seek(last_frame());
    case 'q':
    case platform::watch_ctrl_c: stop(ReplayStopped::stopped, words("观看者停下了回放", "stopped by the watcher"));
    default: break;
    }
    // Rescales what is left to the new speed: 600 ms at 4 quarters become 300 at 8. At either
    // limit the speed, and so the time, stays as it was.
    left = left * before / speed_quarters_;
    return true;
}

// The result is obey()'s: true to go on waiting, false to end the wait. The current frame and
// numbers below 1 change nothing, which also covers End in a recording without frames.
bool ReplayConsole::seek(int frame)
{
    if (frame == frame_ || frame < 1) return true;
    // The page cannot start the game again in place: it is asked to.
    if (frame < frame_ && options_.on_stop) {
        if (options_.on_seek_back) options_.on_seek_back(ReplaySeek{frame, paused_, speed_quarters_});
        return true;
    }
    // Unwinds through the game's own calls to whoever started it, taking along the pause and speed
    // for the next run.
    if (frame < frame_) throw ReplaySeek{frame, paused_, speed_quarters_};
    // seeking() is true from here on, so waits return at once and frames go by unseen until this
    // one. A paused replay is still paused when it gets there.
    seek_to_ = frame;
    return false;
}

int ReplayConsole::last_frame() const { return static_cast<int>(frame_hashes_.size()) - 1; }

// For screens A A B B C, frame 1 leads to 3 and frame 3 to 5. In the last run of equal screens the
// answer is the last frame, and seek() ignores it if the replay is already there.
int ReplayConsole::next_change() const
{
    const int last = last_frame();
    int frame = frame_;
    while (frame < last && frame_hashes_[frame + 1] == frame_hashes_[frame_]) ++frame;
    return std::min(frame + 1, last);
}

// First finds the start of the current run, then that of the run before: for screens A A B B C,
// frame 5 leads to 3 and frame 4 to 1. Within the first run it goes to frame 1. Stopping at 1
// keeps the filler at index 0 out of the comparisons.
int ReplayConsole::previous_change() const
{
    int start = frame_;
    while (start > 1 && frame_hashes_[start - 1] == frame_hashes_[frame_]) --start;
    if (start <= 1) return 1;
    int before = start - 1;
    while (before > 1 && frame_hashes_[before - 1] == frame_hashes_[start - 1]) --before;
    return before;
}

std::string ReplayConsole::status() const
{
    if (!stopped_.empty()) return "回放 " + stopped_;
    std::string line = "回放 " + std::to_string(frame_) + "/" + std::to_string(recording_.frames) + words("帧 ", " ") +
                       speed_text(speed_quarters_) + (paused_ ? words(" 已暂停", " paused") : "");
    if (!last_typed_.empty()) line += words(" 输入:", " typed:") + platform::gbk_to_utf8(last_typed_);
    // The key help comes last, so it is the first to go when paint() cuts the line to a row.
    return line +
           words("  空格:暂停/继续 +-:速度 .:单步 []:换屏 q:退出", "  Space:pause +-:speed .:step []:screens q:quit");
}

// The game's screen as the grid holds it, the box over it while one shows,
// then the status line; the display's own writer sends only what changed,
// and nothing at all is drawn again while nothing changed.
void ReplayConsole::paint()
{
    if (!options_.status_line) return;
    const std::string line = within_a_row(platform::utf8_to_gbk(status()));
    const std::uint32_t hash = grid_.hash();
    // The box is part of what is compared, so its coming or going is painted even when the screen
    // and the status line stay the same. The zero byte keeps the two texts apart.
    const std::string shown = line + (box_.empty() ? std::string() : '\0' + box_.front());
    if (painted_ && hash == painted_hash_ && shown == painted_status_) return;
    painted_ = true;
    painted_hash_ = hash;
    painted_status_ = shown;
    display_.set_attr(grid_.cleared_attr());
    display_.clear();
    const int box_top = (platform::GameScreen::least_rows - static_cast<int>(box_.size())) / 2;
    // The box can reach below the last row the game has used, so the rows run on to whichever ends
    // lower.
    const int rows = std::max(grid_.used_rows(), box_.empty() ? 0 : box_top + static_cast<int>(box_.size()));
    for (int row = 0; row < rows; ++row) {
        const int in_box = row - box_top;
        const bool boxed = in_box >= 0 && in_box < static_cast<int>(box_.size());
        const int end = boxed ? paint_box_row(row, in_box) : paint_cells(row, 0, platform::GameScreen::columns, true);
        display_.set_attr(grid_.cleared_attr());
        // A full row takes the cursor to the next by itself.
        if (end < platform::GameScreen::columns) display_.write("\n");
    }
    display_.set_attr(8);
    display_.write(line);
    display_.sleep_ms(0);
}

// The cells [from, to) of a row of the game's screen in runs of one
// attribute, the blanks at its end left out when trimmed; half a wide
// character at either edge is a blank. Returns the column it ended at.
int ReplayConsole::paint_cells(int row, int from, int to, bool trimmed)
{
    // Only blanks in the cleared colour are dropped, as a blank with another attribute shows its
    // background. The shortened end is also returned, which tells paint() whether the row was
    // full.
    while (trimmed && to > from && grid_.at(row, to - 1).glyph == " " &&
           grid_.at(row, to - 1).attr == grid_.cleared_attr())
        --to;
    int col = from;
    while (col < to) {
        const std::uint16_t attr = grid_.at(row, col).attr;
        std::string run;
        for (; col < to && grid_.at(row, col).attr == attr; ++col) {
            const std::string glyph = grid_.at(row, col).glyph;
            // An empty glyph is the right half of a wide character and normally adds nothing,
            // since the left half's two bytes fill both columns. At the first column its left half
            // lies outside, and at the last a wide glyph would spill over, so each becomes one
            // blank.
            const bool cut = glyph.empty() ? col == from : glyph.size() == 2 && col + 1 == to;
            run += cut ? " " : glyph;
        }
        display_.set_attr(attr);
        display_.write(run);
    }
    return to;
}

// One row of the box, centred, with the game's screen on either side;
// the button's line is centred in the box.
int ReplayConsole::paint_box_row(int row, int line)
{
    std::size_t widest = 0;
    for (const std::string& text : box_) widest = std::max(widest, text.size());
    const int width = static_cast<int>(widest) + 4;
    const int left = (platform::GameScreen::columns - width) / 2;
    const std::string& text = box_[static_cast<std::size_t>(line)];
    const bool button = line == static_cast<int>(box_.size()) - 1;
    // Two columns of margin, and for the button half the spare width too: with a widest line of 10
    // the box is 14 wide, and the 6 columns of the button start after 2 + 2 blanks.
    std::string cells = std::string(2 + (button ? (widest - text.size()) / 2 : 0), ' ') + text;
    cells.resize(static_cast<std::size_t>(width), ' ');
    // Not trimmed, since the box must start exactly at its left column; right of the box trailing
    // blanks can go.
    paint_cells(row, 0, left, false);
    display_.set_attr(line == 0 ? box_caption_attr : box_attr);
    display_.write(cells);
    return paint_cells(row, left + width, platform::GameScreen::columns, true);
}

}  // namespace liguang::recording
