// How fast a level's largest frame reaches the terminal drawn whole: through
// the game's terminal writer (into a buffer, and into a pseudo-terminal),
// against the way a naive port draws it (a `clear` process, then a printf
// with a colour code for every cell).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "benchmarks.h"
#include "frame_recorder.h"
#include "level_frames.h"
#include "platform/ansi/screen_writer.h"
#include "terminal_sink.h"
#include "text/text.h"

// POSIX leaves this declaration to the program; run_clear hands it on so that the child gets the
// same environment, TERM included.
extern char** environ;

namespace liguang::bench {
namespace {

constexpr platform::WindowSize window{50, 120};

// The frame drawn whole, as after a suspension.
std::string render(platform::ScreenWriter& writer, const Frame& frame)
{
    for (const DrawCall& call : frame) {
        switch (call.kind) {
        case DrawCall::text: writer.text(call.bytes); break;
        case DrawCall::attr: writer.attr(call.attribute); break;
        case DrawCall::clear: writer.clear(); break;
        }
    }
    // The writer sends only what changed, and the benchmarks draw the same frame again and again.
    // Without the repaint, rounds after the first would have next to nothing to send.
    writer.repaint();
    return writer.frame(window);
}

// The frame as a naive port sees it: each cell in UTF-8 with the attribute
// in force when it was drawn; "\n" for a line end.
struct NaiveCell {
    std::string sgr;
    std::string utf8;
};

// Splits the text into cells and gives each its full colour sequence, even when the colour is the
// same as the cell before. Attribute 7 holds until the frame sets another.
std::vector<NaiveCell> naive_cells(const Frame& frame)
{
    std::vector<NaiveCell> cells;
    std::uint16_t attr = 7;
    for (const DrawCall& call : frame) {
        if (call.kind == DrawCall::attr) attr = call.attribute;
        if (call.kind != DrawCall::text) continue;
        for (size_t i = 0; i < call.bytes.size(); ++i) {
            size_t length = is_gbk_lead(static_cast<unsigned char>(call.bytes[i])) ? 2 : 1;
            std::string cell = call.bytes.substr(i, length);
            // The loop adds the last step itself: a two-byte character moves i by 1 here and by 1
            // there.
            i += length - 1;
            if (cell == "\n")
                cells.push_back({"", "\n"});
            else
                cells.push_back({platform::sgr(attr), platform::gbk_to_utf8(cell)});
        }
    }
    return cells;
}

// Starts the clear program, found through PATH, with its standard output on the terminal.
void run_clear(int fd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    char name[] = "clear";
    char* argv[] = {name, nullptr};
    pid_t child = 0;
    // Waiting keeps the order: the screen is cleared before the first cell is sent, and no
    // finished child is left behind. If the start failed there is no child to wait for.
    if (posix_spawnp(&child, "clear", &actions, nullptr, argv, environ) == 0) waitpid(child, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

void naive_draw(const std::vector<NaiveCell>& cells, int fd)
{
    run_clear(fd);
    // dprintf keeps no buffer between calls, so each cell reaches the terminal by a write of its
    // own.
    for (const NaiveCell& cell : cells) dprintf(fd, "%s%s", cell.sgr.c_str(), cell.utf8.c_str());
}

void report_frame(benchmark::State& state, size_t bytes, const Frame& frame)
{
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
    state.counters["cells"] = cells_of(frame);
}

// Times the building of the frame alone, with no terminal in the way.
void BM_RenderToBuffer(benchmark::State& state, const char* level)
{
    const Frame& frame = level_frame(level);
    platform::ScreenWriter writer(platform::Charset::utf8);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = render(writer, frame);
        bytes = out.size();
        // Keeps the compiler from dropping a string that is otherwise hardly used.
        benchmark::DoNotOptimize(out);
    }
    report_frame(state, bytes, frame);
}

// The same drawing as in BM_RenderToBuffer plus the write, so the difference between the two is
// the cost of the terminal.
void BM_RenderToTerminal(benchmark::State& state, const char* level)
{
    const Frame& frame = level_frame(level);
    TerminalSink terminal;
    platform::ScreenWriter writer(platform::Charset::utf8);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = render(writer, frame);
        write_all(terminal.fd(), out);
        bytes = out.size();
    }
    report_frame(state, bytes, frame);
}

void BM_NaivePort(benchmark::State& state, const char* level)
{
    const Frame& frame = level_frame(level);
    // The conversion to UTF-8 is done before the timed loop, so the naive way is charged only for
    // clearing and printing. The byte count covers the cells, not what the clear program sends.
    const std::vector<NaiveCell> cells = naive_cells(frame);
    size_t bytes = 0;
    for (const NaiveCell& cell : cells) bytes += cell.sgr.size() + cell.utf8.size();
    TerminalSink terminal;
    for (auto _ : state) naive_draw(cells, terminal.fd());
    report_frame(state, bytes, frame);
}

void register_level(const char* level)
{
    const std::string name(level);
    benchmark::RegisterBenchmark(("render_to_buffer/" + name).c_str(), BM_RenderToBuffer, level);
    benchmark::RegisterBenchmark(("render_to_terminal/" + name).c_str(), BM_RenderToTerminal, level);
    // Much of the work is done in a child process, which this process's CPU time would miss. Real
    // time also adds "/real_time" to the benchmark's name, which RatioReporter relies on.
    benchmark::RegisterBenchmark(("naive_port/" + name).c_str(), BM_NaivePort, level)->UseRealTime();
}

// Prints, after the table, how many times faster the game's way is than the
// naive port's for each level.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Runs come in group by group, so their times are kept by name until all are there to
        // compare. A later run of the same name replaces the earlier one.
        for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, naive] : seconds_) {
            if (name.rfind("naive_port/", 0) != 0) continue;
            // From "naive_port/level1/real_time" the first slash is at 10 and "/real_time" at 17,
            // so 6 characters from 11 on are taken: "level1".
            const std::string level = name.substr(name.find('/') + 1, name.find("/real_time") - name.find('/') - 1);
            const auto fast = seconds_.find("render_to_terminal/" + level);
            // The partner may be absent, as when a filter left it out, and a time of zero cannot
            // be divided by.
            if (fast == seconds_.end() || fast->second <= 0) continue;
            // With 2000 for the naive port and 40 for the writer it prints 50. Both benchmarks
            // keep the default time unit, so the units cancel out.
            std::printf("frame %s: the terminal writer is %.0f times faster than the naive port\n", level.c_str(),
                        naive / fast->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

void register_frames()
{
    for (const char* level : benchmarked_levels()) register_level(level);
}

}  // namespace liguang::bench

// Registration has to come before the run, which picks from what is registered. The reporter is
// passed in explicitly so that its ratios follow the table, in colour only on a terminal.
int main(int argc, char** argv)
{
    liguang::bench::register_frames();
    liguang::bench::register_sequences();
    liguang::bench::register_typewriter();
    liguang::bench::register_program();
    liguang::bench::register_recording();
    liguang::bench::register_corpus();
    benchmark::Initialize(&argc, argv);
    liguang::bench::RatioReporter reporter(isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
