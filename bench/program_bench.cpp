// The shipped program as a player meets it: how long until the sign-in is on
// the screen, and how much memory it holds while level 7 is played.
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

// Signs in with the gun bought and level 6 cleared, starts level 7, skips
// its story and walks down the left side until the boss wakes.
void BM_Level7Memory(benchmark::State& state)
{
    long kib = -1;
    for (auto _ : state) {
        ProgramSession game;
        game.wait_for("初始存档码");
        game.type("Qf01\r0\r");
        game.wait_for("请选择想要游玩的章节");
        game.type("1");
        game.wait_for("开始冒险吧");
        game.type("0");
        game.wait_for("游戏将在3秒后开始");
        game.type("\x1a");  // Ctrl+Z skips the story
        game.wait_for("按任意键开始挑战");
        game.type("S");
        game.type("SSSSSSDDDDSDSSDSSASSDSSS");
        if (!game.wait_for("规则3", 20000)) state.SkipWithError("level 7 never showed its rules");
        kib = game.resident_kib();
    }
    state.counters["resident_kib"] = static_cast<double>(kib);
}

}  // namespace

void register_program()
{
    benchmark::RegisterBenchmark("program/start_up_to_sign_in", BM_StartUpToSignIn)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("program/level7_resident_memory", BM_Level7Memory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace liguang::bench
