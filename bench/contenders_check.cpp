// Every contender's frames read back through a terminal emulator show what
// the game drew: after each pass of each recorded play, forwards and back,
// the terminal a contender drew into shows what drawing the pass whole
// shows, every glyph, width and colour. A contender that sent fewer bytes
// by showing something else would lead the benchmark by mistake. Over each
// play the game's writer sends no more bytes than either peer.
#include <cstdio>
#include <map>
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
        : terminal(TerminalSink::Keeps::bytes),
          draw(drawer_for(way, sequence, terminal.fd())),
          shown(window.rows, window.cols)
    {
        shown.feed(terminal.take());
    }
    // The bytes the terminal took in for the pass.
    size_t play(size_t pass)
    {
        draw(pass);
        const std::string bytes = terminal.take();
        shown.feed(bytes);
        return bytes.size();
    }

    TerminalSink terminal;
    Drawer draw;
    testing::EmulatedTerminal shown;
};

struct Outcome {
    std::string difference;      // the first one from the game's drawing; "" for none
    double bytes_per_frame = 0;  // after the first frame, as the benchmark counts
};

Outcome play_against_game(Way way, const Sequence& sequence)
{
    Contender game(Way::whole, sequence);
    Contender contender(way, sequence);
    game.play(0);
    contender.play(0);
    const std::vector<size_t> order = back_and_forth(sequence.passes.size());
    Outcome outcome;
    for (size_t step = 0; step < order.size(); ++step) {
        game.play(order[step]);
        outcome.bytes_per_frame += static_cast<double>(contender.play(order[step]));
        outcome.difference = contender.shown.difference_from(game.shown);
        if (!outcome.difference.empty()) {
            outcome.difference = "frame " + std::to_string(step + 2) + ": " + outcome.difference;
            break;
        }
    }
    outcome.bytes_per_frame /= static_cast<double>(order.size());
    return outcome;
}

// Whether the play's frames all show what the game drew, and the writer
// sends no more than a peer.
bool check_play(const char* name)
{
    const Sequence& sequence = level_sequence(name);
    std::map<Way, double> bytes;
    bool right = true;
    for (Way way : every_way) {
        const Outcome outcome = play_against_game(way, sequence);
        bytes[way] = outcome.bytes_per_frame;
        if (outcome.difference.empty())
            std::printf("%s/%s: every frame shows what the game drew, %.1f bytes a frame\n", name, way_name(way),
                        outcome.bytes_per_frame);
        else
            std::printf("%s/%s: %s\n", name, way_name(way), outcome.difference.c_str());
        right = right && outcome.difference.empty();
    }
    for (Way peer : {Way::ncurses, Way::slang}) {
        if (bytes[Way::changes] <= bytes[peer]) continue;
        std::printf("%s: the writer sends more bytes a frame than %s\n", name, way_name(peer));
        right = false;
    }
    return right;
}

}  // namespace
}  // namespace liguang::bench

int main()
{
    bool right = true;
    for (const char* name : liguang::bench::benchmarked_sequences()) right = liguang::bench::check_play(name) && right;
    return right ? 0 : 1;
}
