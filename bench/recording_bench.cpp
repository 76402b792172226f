// Recordings of the 50-key level-7 walk (the sequence benchmarks' play):
// how many bytes the recording takes, and what a replay at 16x costs per
// frame, the game's own waits aside (the display's clock is virtual; the
// counter tells how long a frame waits at that speed).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks.h"
#include "console/services.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "recorded_play.h"

namespace liguang::bench {
namespace {

// The same walk as the sequence benchmarks' level7_walk: cell by cell
// through the maze, the boss waking at the 44th key.
const std::vector<std::string> walk = {
    "S", "S", "S", "D", "D", "D", "S", "D", "D", "D", "D", "S", "D", "S", "S", "D", "S",
    "D", "S", "D", "D", "S", "D", "S", "D", "S", "S", "D", "D", "D", "D", "W", "D", "S",
    "D", "S", "D", "S", "D", "S", "D", "S", "D", "D", "D", "D", "D", "S", "S", "S"};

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
    state.counters["waited_ms_per_frame"] =
        frames ? static_cast<double>(waited_ms) / static_cast<double>(frames) : 0.0;
}

}  // namespace

void register_recording()
{
    benchmark::RegisterBenchmark("recording/level7_walk/size", recording_size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("replay_16x/level7_walk", replay_at_16x)->Unit(benchmark::kMicrosecond);
}

}  // namespace liguang::bench
