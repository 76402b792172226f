// Recorded plays sent to a terminal frame by frame by every contender
// (contenders.h): the game's writer, every pass drawn whole, ncurses and
// S-Lang, and the changed cells alone as the yardstick for all. The sequence
// plays forwards and back again, so every frame is a real step of the play.
// Time and CPU are per frame; the counters give the bytes per frame, the
// least bytes the changed cells need, and the ratio of the two; the tmux
// runs give the CPU tmux spends taking a frame in.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks.h"
#include "changed_cells.h"
#include "contenders.h"
#include "level_frames.h"
#include "terminal_sink.h"
#include "tmux_pane.h"

namespace liguang::bench {
namespace {

double minimum_per_frame(const Sequence& sequence, const std::vector<size_t>& order)
{
    double bytes = 0;
    testing::TerminalPen pen;
    size_t previous = 0;
    for (size_t next : order) {
        bytes += static_cast<double>(
            testing::changed_cells_minimum(sequence.screens[previous], sequence.screens[next], window.cols, pen).size());
        previous = next;
    }
    return bytes / static_cast<double>(order.size());
}

void report(benchmark::State& state, double bytes, double frames, double minimum)
{
    state.counters["bytes_per_frame"] = bytes / frames;
    state.counters["minimum"] = minimum;
    state.counters["x_minimum"] = bytes / frames / minimum;
}

void BM_Sequence(benchmark::State& state, const char* name, Way way)
{
    const Sequence& sequence = level_sequence(name);
    const std::vector<size_t> order = back_and_forth(sequence.passes.size());
    TerminalSink terminal;
    Drawer draw = drawer_for(way, sequence, terminal.fd());
    draw(0);
    terminal.settle();
    const size_t received_before = terminal.received();
    double bytes = 0, frames = 0;
    size_t at = 0;
    for (auto _ : state) {
        bytes += static_cast<double>(draw(order[at]));
        at = (at + 1) % order.size();
        ++frames;
    }
    terminal.settle();
    // Frames whose bytes the terminal has seen, the drawer not.
    if (!counts_its_bytes(way)) bytes = static_cast<double>(terminal.received() - received_before);
    report(state, bytes, frames, minimum_per_frame(sequence, order));
}

// tmux's CPU per frame, each frame of the sequence played ten times over.
void BM_Tmux(benchmark::State& state, const char* name, Way way)
{
    const Sequence& sequence = level_sequence(name);
    const std::vector<size_t> order = back_and_forth(sequence.passes.size());
    TmuxPane pane;
    if (!pane.ready()) {
        state.SkipWithError("tmux could not be started");
        return;
    }
    Drawer draw = drawer_for(way, sequence, pane.fd());
    draw(0);
    for (auto _ : state) {
        const std::int64_t before = pane.settled_cpu_ns();
        for (int round = 0; round < 10; ++round)
            for (size_t pass : order) draw(pass);
        const std::int64_t after = pane.settled_cpu_ns();
        state.SetIterationTime(static_cast<double>(after - before) * 1e-9 / (10.0 * static_cast<double>(order.size())));
    }
}

}  // namespace

void register_sequences()
{
    for (const char* name : benchmarked_sequences()) {
        for (Way way : every_way) {
            const std::string suffix = std::string(name) + "/" + way_name(way);
            benchmark::RegisterBenchmark(("sequence/" + suffix).c_str(), BM_Sequence, name, way)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("tmux_cpu/" + suffix).c_str(), BM_Tmux, name, way)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace liguang::bench
