// The shipped program as a player meets it: how long until the sign-in is on
// the screen, and how much memory it holds while a level is played.
#include <benchmark/benchmark.h>

#include <chrono>

#include "benchmarks.h"
#include "program_session.h"

namespace liguang::bench {
namespace {

void BM_StartUpToSignIn(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ProgramSession game;
        if (!game.wait_for("初始存档码")) state.SkipWithError("the sign-in never showed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

void register_program()
{
    benchmark::RegisterBenchmark("program/start_up_to_sign_in", BM_StartUpToSignIn)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace liguang::bench
