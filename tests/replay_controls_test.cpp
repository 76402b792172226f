// Watching a replay with the watcher's keys, on the virtual clock: the
// player's pauses as recorded, the speed keys, pausing, stepping and
// stopping, and the status line below the game's screen.
#include <gtest/gtest.h>

#include <deque>

#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "recorded_play.h"
#include "recording/format.h"
#include "recording/replay_console.h"
#include "recording/watching.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using recording::ReplayStopped;

constexpr int thinking_ms = 1500;

// A player who looks at every frame for 1.5 s before pressing its key.
class ThinkingConsole : public ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;
    void wait_key() override
    {
        ScriptedConsole::wait_key();
        clock_ms += thinking_ms;
    }
};

// The watcher's presses, each at its time on the display's clock; waiting
// for one moves that clock on.
class ScriptedWatcher : public platform::WatchKeys {
public:
    struct Press {
        std::int64_t at_ms;
        int key;
    };
    ScriptedWatcher(ScriptedConsole& display, std::deque<Press> presses)
        : display_(display), presses_(std::move(presses))
    {}

    int next(int timeout_ms) override
    {
        status_seen = display_.screen.row(display_.screen.height() - 1);
        const std::int64_t now = display_.clock_ms;
        if (!presses_.empty() && presses_.front().at_ms <= now + timeout_ms) {
            const Press press = presses_.front();
            presses_.pop_front();
            if (press.at_ms > now) display_.sleep_ms(static_cast<int>(press.at_ms - now));
            seen_at_presses.push_back(display_.screen.text());
            return press.key;
        }
        display_.sleep_ms(timeout_ms);
        return 0;
    }

    // The status line as it stood at the last wait for a press.
    std::string status_seen;
    // The rows of the display as each press came.
    std::vector<std::vector<std::string>> seen_at_presses;

private:
    ScriptedConsole& display_;
    std::deque<Press> presses_;
};

// Level 1 on normal, walked to the door and kicked through.
const Keys level1_win = keys("S*3 D*5 S D*2 S*2 A*3 S A*4 S A*4 Enter");

class ReplayControlsTest : public GameTest {
protected:
    void start()
    {
        reset_state();
        difficulty = 2;
        hide_story = 1;
    }

    static void level1(platform::Console& console) { levels[0].play(console); }

    std::string record()
    {
        ThinkingConsole thinking(level1_win);
        start();
        std::string bytes = record_play(thinking, level1);
        return bytes;
    }

    // Replays with the watcher's presses, the status line below the game;
    // the display's clock at every frame, and how it stopped.
    ReplayStopped watch(const std::string& bytes, std::deque<ScriptedWatcher::Press> presses, bool english = false)
    {
        const recording::Recording read = recording::read_recording(bytes);
        start();
        ScriptedWatcher watcher(con, std::move(presses));
        recording::ReplayOptions options;
        options.keys = &watcher;
        options.status_line = true;
        options.english = english;
        options.on_frame = [this](int) { frame_times.push_back(con.clock_ms); };
        try {
            recording::ReplayConsole replay(read, program_version, con, options);
            level1(replay);
        } catch (const ReplayStopped& stopped) {
            status_seen = watcher.status_seen;
            return stopped;
        }
        ADD_FAILURE() << "the replay went on after its last frame";
        return ReplayStopped{};
    }

    // The status line: the last row the display shows.
    std::string status_line() const { return con.screen.row(con.screen.height() - 1); }

    std::vector<std::int64_t> frame_times;
    // The status line while the watcher's last press was awaited.
    std::string status_seen;
};

TEST_F(ReplayControlsTest, ThePlayersPausesPlayAsRecordedAndTheSpeedKeysScaleThem)
{
    const std::string bytes = record();
    struct Case {
        std::deque<ScriptedWatcher::Press> presses;
        std::int64_t frame_apart_ms;
        std::string speed;
    };
    const Case cases[] = {
        {{}, thinking_ms, " 1x "},
        {{{0, '+'}}, thinking_ms / 2, " 2x "},
        {{{0, '+'}, {0, '+'}, {0, '+'}, {0, '+'}, {0, '+'}}, thinking_ms / 16, " 16x "},
        {{{0, '-'}, {0, '-'}, {0, '-'}}, thinking_ms * 4, " 0.25x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        frame_times.clear();
        con.restart_record();
        std::deque<ScriptedWatcher::Press> presses = c.presses;
        // Stop during frame 6's pause.
        presses.push_back({static_cast<std::int64_t>(c.frame_apart_ms * 5 + 1), 'q'});
        const ReplayStopped stopped = watch(bytes, presses);
        EXPECT_EQ(stopped.why, ReplayStopped::stopped);
        EXPECT_EQ(stopped.frame, 6);
        ASSERT_EQ(frame_times.size(), 6u);
        for (size_t i = 1; i < frame_times.size(); ++i)
            EXPECT_EQ(frame_times[i] - frame_times[i - 1], c.frame_apart_ms) << "frame " << i + 1;
        EXPECT_NE(status_seen.find("回放 6/27帧"), std::string::npos) << status_seen;
        EXPECT_NE(status_seen.find(c.speed), std::string::npos) << status_seen;
        EXPECT_NE(status_seen.find("空格:暂停/继续 +-:速度 .:单步 []:换屏 q:退出"), std::string::npos) << status_seen;
        EXPECT_EQ(status_line(), "回放 第6帧(共27帧):观看者停下了回放");
    }
}

TEST_F(ReplayControlsTest, APausedReplayHoldsItsFrameAndStepsOneFrameAtATime)
{
    const std::string bytes = record();
    const ReplayStopped stopped = watch(bytes, {{0, ' '}, {10000, '.'}, {20000, '.'}, {30000, 'q'}});
    EXPECT_EQ(stopped.why, ReplayStopped::stopped);
    EXPECT_EQ(stopped.frame, 3);
    EXPECT_EQ(stopped.message.rfind("第3帧(共27帧):", 0), 0u) << stopped.message;
    // Each step shows the next frame at once and holds it.
    EXPECT_EQ(frame_times, (std::vector<std::int64_t>{0, 10000, 20000}));
    EXPECT_NE(status_seen.find("回放 3/"), std::string::npos) << status_seen;
    EXPECT_NE(status_seen.find("已暂停"), std::string::npos) << status_seen;
    // The game's screen stands above the status line as the level drew it.
    EXPECT_NE(con.screen.row_of("墙墙墙墙墙墙墙墙墙墙"), -1) << con.screen.joined();
}

TEST_F(ReplayControlsTest, SeekingGoesToTheNextAndPreviousChangeOfScreenTheStartAndTheEnd)
{
    const std::string bytes = record();
    const recording::Recording read = recording::read_recording(bytes);
    start();
    ScriptedWatcher watcher(con, {{0, ' '},
                                  {1000, ']'},
                                  {2000, ']'},
                                  {3000, '['},
                                  {4000, platform::watch_end},
                                  {5000, platform::watch_home},
                                  {6000, '.'},
                                  {7000, 'q'}});
    recording::ReplayOptions options;
    options.keys = &watcher;
    options.status_line = true;
    const std::optional<ReplayStopped> stopped = recording::watch_recording(read, program_version, con, options, level1);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->why, ReplayStopped::stopped);
    // What the watcher saw at each press: the frame on the status line and
    // the game's screen above it, once the press before had acted.
    struct Seen {
        int frame;
        std::vector<std::string> screen;
    };
    std::vector<Seen> seen;
    for (std::vector<std::string> rows : watcher.seen_at_presses) {
        const std::string status = rows.back();
        rows.pop_back();
        seen.push_back({std::stoi(status.substr(status.find(' ') + 1)), rows});
    }
    ASSERT_EQ(seen.size(), 8u);
    const Seen& first = seen[1];
    const Seen& next = seen[2];
    const Seen& after = seen[3];
    EXPECT_EQ(first.frame, 1);
    EXPECT_GT(next.frame, first.frame);
    EXPECT_GT(after.frame, next.frame);
    EXPECT_NE(next.screen, first.screen) << "] went to a frame of another screen";
    EXPECT_NE(after.screen, next.screen);
    EXPECT_EQ(seen[4].frame, next.frame) << "[ went back to the screen before";
    EXPECT_EQ(seen[4].screen, next.screen);
    EXPECT_EQ(seen[5].frame, read.frames) << "End";
    EXPECT_EQ(seen[6].frame, 1) << "Home";
    EXPECT_EQ(seen[6].screen, first.screen);
    EXPECT_EQ(seen[7].frame, 2) << "a step from the start";
    // Paused all along, as the watcher left it.
    EXPECT_NE(watcher.status_seen.find("回放 2/27帧 1x 已暂停"), std::string::npos) << watcher.status_seen;
}

// A player who reads a message box for 5 s before dismissing it.
class SlowReader : public ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;
    void message_box(std::string_view caption, std::string_view text) override
    {
        ScriptedConsole::message_box(caption, text);
        clock_ms += 5000;
    }
};

TEST_F(ReplayControlsTest, ARecordedBoxShowsOverTheScreenForItsTimeAndTheKeysActThere)
{
    const auto boxed = [](platform::Console& console) {
        console.write(platform::utf8_to_gbk("箱子后面的画面"));
        console.message_box(platform::utf8_to_gbk("打不开浏览器"), platform::utf8_to_gbk("请在浏览器里打开官网"));
        console.wait_key();
    };
    SlowReader player({"Enter"});
    start();
    const recording::Recording read = recording::read_recording(record_play(player, boxed));
    struct Case {
        const char* what;
        std::deque<ScriptedWatcher::Press> presses;
        int frame_at_ms;
    };
    const Case cases[] = {
        {"nobody presses: the box goes after its 5 s", {}, 5000},
        {"+ in the box: it goes after 2.5 s", {{1000, '+'}}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        con.restart_record();
        ScriptedWatcher watcher(con, c.presses);
        std::vector<std::int64_t> frames;
        recording::ReplayOptions options;
        options.keys = &watcher;
        options.status_line = true;
        options.on_frame = [&](int) { frames.push_back(con.clock_ms); };
        const auto stopped = recording::watch_recording(read, program_version, con, options, boxed);
        EXPECT_FALSE(stopped) << stopped->message;
        EXPECT_EQ(frames, std::vector<std::int64_t>{c.frame_at_ms});
        EXPECT_TRUE(con.boxes.empty()) << "the display was asked for a box of its own";
    }
    // q while the box shows: the box over the game's screen, stopped there.
    start();
    ScriptedWatcher watcher(con, {{1000, 'q'}});
    recording::ReplayOptions options;
    options.keys = &watcher;
    options.status_line = true;
    const auto stopped = recording::watch_recording(read, program_version, con, options, boxed);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->why, ReplayStopped::stopped);
    EXPECT_EQ(stopped->frame, 0);
    EXPECT_NE(watcher.seen_at_presses.at(0).at(0).find("箱子后面的画面"), std::string::npos);
    std::string seen;
    for (const std::string& row : watcher.seen_at_presses.at(0)) seen += row + "\n";
    EXPECT_NE(seen.find("打不开浏览器"), std::string::npos) << seen;
    EXPECT_NE(seen.find("请在浏览器里打开官网"), std::string::npos) << seen;
}

TEST_F(ReplayControlsTest, APausedReplayDrawsNothingWhileNothingChanges)
{
    const std::string bytes = record();
    const ReplayStopped stopped = watch(bytes, {{0, ' '}, {1, '+'}, {60000, 'q'}});
    EXPECT_EQ(stopped.why, ReplayStopped::stopped);
    // Paused for a minute, polled four times a second: drawn when paused,
    // when the speed changed and when it stopped, and never between.
    EXPECT_LE(con.clears, 4) << "the paused screen was drawn again and again";
    EXPECT_NE(status_line().find("观看者停下了回放"), std::string::npos) << status_line();
}

TEST_F(ReplayControlsTest, TheReplaysWordsAreEnglishForAnEnglishLocale)
{
    const std::string bytes = record();
    const ReplayStopped stopped = watch(bytes, {{0, ' '}, {1000, 'q'}}, true);
    EXPECT_EQ(stopped.message, "frame 1 of 27: stopped by the watcher");
    EXPECT_NE(status_seen.find("回放 1/27 1x paused  Space:pause +-:speed .:step []:screens q:quit"), std::string::npos)
        << status_seen;
    EXPECT_EQ(status_line(), "回放 frame 1 of 27: stopped by the watcher");
}

}  // namespace
}  // namespace liguang::testing
