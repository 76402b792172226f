// The corpus of real plays (tests/recordings/) replayed to its end, every
// recording through the scripted console at the fastest speed, as ctest
// replays them: what the corpus costs the suite. The game's own waits pass
// on the display's virtual clock.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks.h"
#include "progress/state.h"
#include "recorded_play.h"
#include "recording_corpus.h"

namespace liguang::bench {
namespace {

void replay_corpus(benchmark::State& state)
{
    std::vector<std::string> plays;
    for (const std::string& name : testing::corpus_names()) plays.push_back(testing::corpus_recording(name));
    std::size_t frames = 0;
    for (auto _ : state) {
        for (const std::string& play : plays) {
            reset_state();
            const testing::Replayed replayed = testing::replay_play(play, testing::whole_game,
                                                                    recording::fastest_quarters);
            if (!replayed.stopped || replayed.stopped->why != recording::ReplayStopped::finished) {
                state.SkipWithError("a play of the corpus no longer replays to its end");
                return;
            }
            frames += replayed.frames.size();
        }
    }
    state.counters["plays"] = static_cast<double>(plays.size());
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

}  // namespace

void register_corpus()
{
    benchmark::RegisterBenchmark("replay_corpus/all_plays", replay_corpus)->Unit(benchmark::kMillisecond);
}

}  // namespace liguang::bench
