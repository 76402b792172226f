// Does the typewriter keep to its schedule on a real clock? Plays level 1's
// opening story into a pseudo-terminal with real sleeps and compares the
// time it took with the time its bytes are due (30 ms each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "benchmarks.h"
#include "levels/levels.h"
#include "platform/ansi/screen_writer.h"
#include "progress/state.h"
#include "scripted_console.h"
#include "terminal_sink.h"

namespace liguang::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct StoryOver {};

// Draws like the terminal console (a frame written before every sleep) and
// sleeps for real; the story's closing wait ends the play.
class RealTimeConsole : public testing::ScriptedConsole {
public:
    explicit RealTimeConsole(int fd) : fd_(fd) {}

    void write(std::string_view gbk) override { writer_.text(gbk); }
    void set_attr(std::uint16_t a) override { writer_.attr(a); }
    void clear() override { writer_.clear(); }
    void sleep_ms(int ms) override
    {
        flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::int64_t now_ms() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    }
    bool poll_skip() override { return false; }
    void wait_key() override
    {
        flush();
        throw StoryOver{};
    }

private:
    void flush()
    {
        const std::string frame = writer_.frame({50, 120});
        if (!frame.empty()) {
            [[maybe_unused]] ssize_t ignored = ::write(fd_, frame.data(), frame.size());
        }
    }

    int fd_;
    platform::ScreenWriter writer_{platform::Charset::utf8};
};

void play_opening(platform::Console& console)
{
    reset_state();
    try {
        case1(console);
    } catch (const StoryOver&) {
    } catch (const testing::ScriptExhausted&) {
    }
}

// The story's due time: what its sleeps add up to on the virtual clock.
std::int64_t nominal_ms()
{
    testing::ScriptedConsole scripted;
    play_opening(scripted);
    return scripted.clock_ms;
}

void BM_TypewriterDrift(benchmark::State& state)
{
    const std::int64_t nominal = nominal_ms();
    TerminalSink terminal;
    double elapsed_ms = 0;
    for (auto _ : state) {
        RealTimeConsole console(terminal.fd());
        const auto start = Clock::now();
        play_opening(console);
        elapsed_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(elapsed_ms / 1000);
    }
    state.counters["nominal_ms"] = static_cast<double>(nominal);
    state.counters["elapsed_ms"] = elapsed_ms;
    state.counters["drift_pct"] = 100.0 * (elapsed_ms - static_cast<double>(nominal)) / static_cast<double>(nominal);
}

}  // namespace

void register_typewriter()
{
    benchmark::RegisterBenchmark("typewriter/level1_opening", BM_TypewriterDrift)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace liguang::bench
