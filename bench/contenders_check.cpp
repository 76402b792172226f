// Every contender's frames read back through a terminal emulator show what
// the game drew: after each pass of each recorded play, forwards and back,
// the terminal a contender drew into shows what drawing the pass whole
// shows, every glyph, width and colour. A contender that sent fewer bytes
// by showing something else would lead the benchmark by mistake.
#include <cstdio>
#include <string>

#include "contenders.h"
#include "emulated_terminal.h"
#include "level_frames.h"
#include "terminal_sink.h"

namespace liguang::bench {
namespace {

// A contender drawing into a terminal that keeps its bytes for an emulator.
struct Contender {
    explicit Contender(Way way, const Sequence& sequence)
        : terminal(TerminalSink::Keeps::bytes), draw(drawer_for(way, sequence, terminal.fd())),
          shown(window.rows, window.cols)
    {
        shown.feed(terminal.take());
    }
    void play(size_t pass)
    {
        draw(pass);
        shown.feed(terminal.take());
    }

    TerminalSink terminal;
    Drawer draw;
    testing::EmulatedTerminal shown;
};

// The first difference from the game's drawing of the play, "" for none.
std::string first_difference(Way way, const char* name)
{
    const Sequence& sequence = level_sequence(name);
    Contender game(Way::whole, sequence);
    Contender contender(way, sequence);
    std::vector<size_t> order = back_and_forth(sequence.passes.size());
    order.insert(order.begin(), 0);
    for (size_t step = 0; step < order.size(); ++step) {
        game.play(order[step]);
        contender.play(order[step]);
        const std::string difference = contender.shown.difference_from(game.shown);
        if (!difference.empty()) return "frame " + std::to_string(step + 1) + ": " + difference;
    }
    return "";
}

}  // namespace
}  // namespace liguang::bench

int main()
{
    using namespace liguang::bench;
    int wrong = 0;
    for (const char* name : benchmarked_sequences()) {
        for (Way way : every_way) {
            const std::string difference = first_difference(way, name);
            std::printf("%s/%s: %s\n", name, way_name(way),
                        difference.empty() ? "every frame shows what the game drew" : difference.c_str());
            if (!difference.empty()) ++wrong;
        }
    }
    return wrong == 0 ? 0 : 1;
}
