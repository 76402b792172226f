// Recordings of the 50-key level-7 walk (the sequence benchmarks' play):
// how many bytes the recording takes, and what a replay at 16x costs per
// frame, the game's own waits aside (the display's clock is virtual; the
// counter tells how long a frame waits at that speed). Then seeking: one
// step back on a recording of 1,000 frames, which starts the game again and
// runs it unseen to the frame before; and the bytes a paused replay sends
// the terminal a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks.h"
#include "levels/levels.h"
#include "platform/ansi/screen_writer.h"
#include "platform/watch_keys.h"
#include "progress/state.h"
#include "recorded_play.h"
#include "recording/format.h"
#include "recording/watching.h"
#include "text/services.h"

namespace liguang::bench {
namespace {

// The same walk as the sequence benchmarks' level7_walk: cell by cell
// through the maze, the boss waking at the 44th key.
const std::vector<std::string> walk = {"S", "S", "S", "D", "D", "D", "S", "D", "D", "D", "D", "S", "D",
                                       "S", "S", "D", "S", "D", "S", "D", "D", "S", "D", "S", "D", "S",
                                       "S", "D", "D", "D", "D", "W", "D", "S", "D", "S", "D", "S", "D",
                                       "S", "D", "S", "D", "D", "D", "D", "D", "S", "S", "S"};

void prepare()
{
    reset_state();
    hide_story = 1;
    shop[0] = 1;
    difficulty = 1;
}

std::string record_walk()
{
    testing::ScriptedConsole con(walk);
    prepare();
    return testing::record_play(con, case7);
}

void recording_size(benchmark::State& state)
{
    std::string bytes;
    for (auto _ : state) {
        bytes = record_walk();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["bytes_per_key"] = static_cast<double>(bytes.size()) / static_cast<double>(walk.size());
}

void replay_at_16x(benchmark::State& state)
{
    const std::string bytes = record_walk();
    testing::ScriptedConsole idle;
    std::size_t frames = 0;
    std::int64_t waited_ms = 0;
    for (auto _ : state) {
        prepare();
        const testing::Replayed replayed = testing::replay_play(bytes, case7, recording::fastest_quarters);
        // The walk ends where its keys do: the recording stops there.
        if (replayed.stopped && replayed.stopped->why != recording::ReplayStopped::cut_short)
            state.SkipWithError(replayed.stopped->message.c_str());
        frames += replayed.frames.size();
        waited_ms += replayed.display.clock_ms;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["waited_ms_per_frame"] = frames ? static_cast<double>(waited_ms) / static_cast<double>(frames) : 0.0;
}

// Level 1 on normal, walked right and left 500 times: 1,000 frames.
std::string record_thousand_frames()
{
    std::vector<std::string> keys;
    for (int i = 0; i < 500; ++i) {
        keys.push_back("D");
        keys.push_back("A");
    }
    testing::ScriptedConsole con(keys);
    prepare();
    difficulty = 2;
    return testing::record_play(con, levels[0].play);
}

// A watcher who stops the replay at the first frame it shows.
class StopAtOnce : public platform::WatchKeys {
public:
    int next(int) override { return 'q'; }
};

void step_back(benchmark::State& state)
{
    const recording::Recording read = recording::read_recording(record_thousand_frames());
    StopAtOnce keys;
    recording::ReplayOptions options;
    options.keys = &keys;
    options.status_line = true;
    // What [ at the last frame does: start again, unseen, up to the one
    // before.
    options.start_frame = read.frames - 1;
    options.paused = true;
    for (auto _ : state) {
        prepare();
        difficulty = 2;
        testing::ScriptedConsole display;
        const auto stopped = recording::watch_recording(read, testing::program_version, display, options,
                                                        levels[0].play);
        if (!stopped || stopped->frame != read.frames - 1) state.SkipWithError("the step back missed its frame");
    }
    state.counters["frames"] = static_cast<double>(read.frames);
}

// The display as a terminal gets it: each paint made into the terminal's
// bytes by the game's screen writer, which sends only what changed.
class TerminalBytes : public testing::ScriptedConsole {
public:
    void write(std::string_view gbk) override
    {
        ScriptedConsole::write(gbk);
        writer_.text(gbk);
    }
    void set_attr(std::uint16_t colours) override
    {
        ScriptedConsole::set_attr(colours);
        writer_.attr(colours);
    }
    void clear() override
    {
        ScriptedConsole::clear();
        writer_.clear();
    }
    void sleep_ms(int ms) override
    {
        bytes += writer_.frame({40, 100}).size();
        ScriptedConsole::sleep_ms(ms);
    }
    std::size_t bytes = 0;

private:
    platform::ScreenWriter writer_{platform::Charset::utf8};
};

// Pauses at the first frame, then waits a minute of the display's clock
// before it stops; counts the bytes sent while paused.
class PausedMinute : public platform::WatchKeys {
public:
    explicit PausedMinute(TerminalBytes& display) : display_(display) {}
    int next(int timeout_ms) override
    {
        if (!paused_) {
            paused_ = true;
            return ' ';
        }
        if (start_ms_ < 0) {
            start_ms_ = display_.clock_ms;
            start_bytes_ = display_.bytes;
        }
        if (display_.clock_ms - start_ms_ >= 60000) {
            end_bytes_ = display_.bytes;
            return 'q';
        }
        display_.clock_ms += timeout_ms;
        return 0;
    }
    double bytes_per_second() const { return static_cast<double>(end_bytes_ - start_bytes_) / 60.0; }

private:
    TerminalBytes& display_;
    bool paused_ = false;
    std::int64_t start_ms_ = -1;
    std::size_t start_bytes_ = 0;
    std::size_t end_bytes_ = 0;
};

void paused_bytes_per_second(benchmark::State& state)
{
    const recording::Recording read = recording::read_recording(record_walk());
    double per_second = 0;
    for (auto _ : state) {
        prepare();
        TerminalBytes display;
        PausedMinute keys(display);
        recording::ReplayOptions options;
        options.keys = &keys;
        options.status_line = true;
        recording::watch_recording(read, testing::program_version, display, options, case7);
        per_second = keys.bytes_per_second();
    }
    state.counters["bytes_per_second"] = per_second;
}

}  // namespace

void register_recording()
{
    benchmark::RegisterBenchmark("recording/level7_walk/size", recording_size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("replay_16x/level7_walk", replay_at_16x)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("replay_step_back/1000_frames", step_back)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("replay_paused/level7_walk", paused_bytes_per_second)->Unit(benchmark::kMillisecond);
}

}  // namespace liguang::bench
