// A console that plays a recording back: it gives the game the answers the
// recording holds, in order, checks the screen's hash at every frame, and
// shows the play on another console at the recording's own pace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/game_screen.h"
#include "platform/watch_keys.h"
#include "recording/format.h"

namespace liguang::recording {

// Speeds in quarters: 0.25x to 16x.
constexpr int slowest_quarters = 1;
constexpr int fastest_quarters = 64;
constexpr int normal_quarters = 4;

// Thrown when a replay stops: why, at which frame, in one line.
struct ReplayStopped {
    // shared: it ends where the page shared a play still going.
    enum Why { finished, stopped, shared, cut_short, mismatch };
    Why why;
    int frame;
    std::string message;
    // Finished: the status the game ended with.
    int status = 0;
};

// Thrown to go back: the replay starts again from the game's start and
// runs unseen up to this frame, paused or playing and at the speed it was.
struct ReplaySeek {
    int frame;
    bool paused;
    int speed_quarters;
};

struct ReplayOptions {
    // The watcher's keys (Space, +, -, ., q); none: the replay plays
    // through at its speed.
    platform::WatchKeys* keys = nullptr;
    // Draw the screen afresh with a status line below it at every moment
    // that time passes; else every draw of the game goes straight on.
    bool status_line = false;
    int speed_quarters = normal_quarters;
    // Called at every frame (each wait for a key), with its number from 1,
    // when the display shows it.
    std::function<void(int frame)> on_frame;
    // Called when the replay stops, where the platform cannot catch what a stop
    // throws (the browser build); it must not return.
    std::function<void(const ReplayStopped&)> on_stop;
    // The replay's own words in English (for an English locale); else in
    // Chinese.
    bool english = false;
    // The frame the replay runs to unseen and without waiting before it
    // shows anything (0: none), and whether it is paused there.
    int start_frame = 0;
    bool paused = false;
    // Where the game cannot start again in place (the browser build): asked
    // to go back, so the platform can start the replay afresh at that frame.
    std::function<void(const ReplaySeek&)> on_seek_back = nullptr;
};

// The program's status after a replay: 0 watched or stopped, 1 cut short
// or no longer matching.
int exit_status(const ReplayStopped& stopped);

// "recorded by liguang <made_by>, this is <game_version>", in Chinese, or in
// English.
std::string other_version_words(const std::string& made_by, const std::string& game_version, bool english);

class ReplayConsole : public platform::Console {
public:
    // A recording of another version of the game plays for as long as its
    // frames match; the stop says which version made it.
    ReplayConsole(const Recording& recording, const std::string& game_version, platform::Console& display,
                  ReplayOptions options);

    void write(std::string_view gbk) override;
    void set_attr(std::uint16_t attr) override;
    void clear() override;
    void wait_key() override;
    bool key_down(int vk) override;
    bool poll_skip() override;
    void sleep_ms(int ms) override { pass_time(ms); }
    std::int64_t now_ms() override;
    void message_box(std::string_view caption, std::string_view text) override;
    void show_cursor(bool visible) override;
    std::string read_line() override;
    std::string fetch(const std::string& url) override;
    bool open_url(const std::string& url) override;
    int roll(int sides) override;
    bool save_file(const std::string& path, std::string_view bytes) override;
    [[noreturn]] void end(int status) override;

    int frame() const { return frame_; }
    // Which version made the recording, when another one did; else empty.
    const std::string& other_version() const { return other_version_; }
    // Every record has been played; takes the rest of the recording in.
    bool played_out() { return !reader_.next() && !reader_.cut(); }
    int speed_quarters() const { return speed_quarters_; }

private:
    // The next record, which must be of one of the kinds the game's call
    // can have (the first names the call when it is not).
    Record take(std::initializer_list<Tag> kinds);
    [[noreturn]] void stop(ReplayStopped::Why why, const std::string& message, int status = 0);
    [[noreturn]] void no_longer_matching(const std::string& why);
    // The game ended with status where the recording has its end record.
    [[noreturn]] void finish(const Record& end, int status);
    void pass_time(std::int64_t ms);
    // Takes one of the watcher's keys; false when it ends the wait at once.
    bool obey(int key, std::int64_t& left);
    // Goes to a frame: on without waiting, or back by starting again.
    bool seek(int frame);
    // The first frame of the run of equal screens after the current one, and
    // of the run before it.
    int next_change() const;
    int previous_change() const;
    int last_frame() const;
    bool seeking() const { return seek_to_ > frame_; }
    void paint();
    int paint_cells(int row, int from, int to, bool trimmed);
    int paint_box_row(int row, int line);
    std::string status() const;
    // The one of the two texts in the watcher's language.
    std::string words(std::string_view chinese, std::string_view english) const;
    std::string what(Tag tag) const;

    const Recording& recording_;
    RecordReader reader_;
    platform::Console& display_;
    ReplayOptions options_;
    platform::GameScreen grid_;
    std::string last_typed_;
    std::string stopped_;  // why the replay stopped, once it has
    // "made by liguang v1.0.0, this is v1.0.1", for a recording of another
    // version; else empty.
    std::string other_version_;
    // A recorded message box, shown over the screen for as long as it
    // stayed: its lines (GBK), the widest first.
    std::vector<std::string> box_;
    // What the last paint drew: the screen's hash and the status line;
    // nothing is drawn again while neither changed.
    bool painted_ = false;
    std::uint32_t painted_hash_ = 0;
    std::string painted_status_;
    int frame_ = 0;
    int speed_quarters_;
    bool paused_ = false;
    bool stepping_ = false;
    // The screen's hash at each frame, from 1 (the recording's own).
    std::vector<std::uint32_t> frame_hashes_;
    int seek_to_ = 0;
    std::int64_t clock_ = 0;
};

}  // namespace liguang::recording
