// Recorded plays sent to a terminal frame by frame: through the game's
// writer, which sends what changed; through a drawing of every pass whole
// (the tests' yardstick, as the game drew before); and through ncurses drawing the same
// screens. The sequence plays forwards and back again, so every frame is a
// real step of the play. Time and CPU are per frame; the counters give the
// bytes per frame, the least bytes the changed cells need, and the ratio of
// the two; the tmux runs give the CPU tmux spends taking a frame in. The
// changed cells alone are drawn too, as the yardstick for both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks.h"
#include "changed_cells.h"
#include "level_frames.h"
#include "ncurses_screen.h"
#include "platform/ansi/screen_writer.h"
#include "terminal_sink.h"
#include "tmux_pane.h"
#include "whole_drawing.h"

namespace liguang::bench {
namespace {

constexpr platform::WindowSize window{50, 120};

void write_all(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// The passes in playing order, forwards and back.
std::vector<size_t> back_and_forth(size_t passes)
{
    std::vector<size_t> order;
    for (size_t i = 1; i < passes; ++i) order.push_back(i);
    for (size_t i = passes - 1; i-- > 0;) order.push_back(i);
    return order;
}

double minimum_per_frame(const Sequence& sequence, const std::vector<size_t>& order)
{
    double bytes = 0;
    TerminalPen pen;
    size_t previous = 0;
    for (size_t next : order) {
        bytes += static_cast<double>(
            changed_cells_minimum(sequence.screens[previous], sequence.screens[next], window.cols, pen).size());
        previous = next;
    }
    return bytes / static_cast<double>(order.size());
}

// Something that draws a pass into a terminal and tells the bytes it sent.
using Drawer = std::function<size_t(size_t pass)>;

template <typename Writer>
Drawer writer_drawer(const Sequence& sequence, int fd)
{
    auto writer = std::make_shared<Writer>(platform::Charset::utf8);
    // The home screen hides the cursor before any level starts.
    writer->cursor(false);
    return [&sequence, writer, fd](size_t pass) {
        for (const DrawCall& call : sequence.passes[pass]) {
            switch (call.kind) {
            case DrawCall::text: writer->text(call.bytes); break;
            case DrawCall::attr: writer->attr(call.attribute); break;
            case DrawCall::clear: writer->clear(); break;
            }
        }
        const std::string frame = writer->frame(window);
        write_all(fd, frame);
        return frame.size();
    };
}

Drawer ncurses_drawer(const Sequence& sequence, int fd)
{
    auto curses = std::make_shared<NcursesScreen>(fd);
    return [&sequence, curses](size_t pass) {
        curses->draw(sequence.screens[pass]);
        return size_t{0};  // counted where the terminal takes them in
    };
}

// The changed cells alone, from the screen the last pass left; the first
// pass from a blank terminal.
Drawer minimum_drawer(const Sequence& sequence, int fd)
{
    struct Shown {
        const testing::Screen* screen;
        TerminalPen pen;
    };
    static const testing::Screen blank;
    auto shown = std::make_shared<Shown>(Shown{&blank, {}});
    return [&sequence, shown, fd](size_t pass) {
        const testing::Screen& next = sequence.screens[pass];
        const std::string frame = changed_cells_minimum(*shown->screen, next, window.cols, shown->pen);
        shown->screen = &next;
        write_all(fd, frame);
        return frame.size();
    };
}

enum class Way { changes, whole, ncurses, minimum };

Drawer drawer_for(Way way, const Sequence& sequence, int fd)
{
    switch (way) {
    case Way::changes: return writer_drawer<platform::ScreenWriter>(sequence, fd);
    case Way::whole: return writer_drawer<testing::WholeDrawing>(sequence, fd);
    case Way::minimum: return minimum_drawer(sequence, fd);
    case Way::ncurses: break;
    }
    return ncurses_drawer(sequence, fd);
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
    if (way == Way::ncurses) bytes = static_cast<double>(terminal.received() - received_before);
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

const char* way_name(Way way)
{
    switch (way) {
    case Way::changes: return "changes";
    case Way::whole: return "whole";
    case Way::minimum: return "minimum";
    case Way::ncurses: break;
    }
    return "ncurses";
}

}  // namespace

void register_sequences()
{
    for (const char* name : benchmarked_sequences()) {
        for (Way way : {Way::changes, Way::whole, Way::ncurses, Way::minimum}) {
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
