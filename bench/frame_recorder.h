// Plays a level on the scripted console and keeps what its passes drew, as
// the calls the game made on its console, so a benchmark can send the
// largest one to a terminal again and again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scripted_console.h"

namespace liguang::bench {

struct DrawCall {
    enum Kind { text, attr, clear } kind;
    std::string bytes;  // GBK, for text
    std::uint16_t attribute = 7;
};
using Frame = std::vector<DrawCall>;

class FrameRecorder : public testing::ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;

    void write(std::string_view gbk) override;
    void set_attr(std::uint16_t attr) override;
    void clear() override;
    void wait_key() override;

    // The calls of every pass: from a clear to the next wait for a key.
    std::vector<Frame> passes;

private:
    Frame current_;
};

// Every pass of a play: the calls that drew it and the screen it left.
struct Sequence {
    std::vector<Frame> passes;
    std::vector<testing::Screen> screens;
};

// Plays `level` with the game state that `prepare` sets and the given keys.
Sequence play_passes(const std::function<void()>& prepare, const std::function<void(platform::Console&)>& level,
                     const std::vector<std::string>& keys);

// Plays `level` the same way and returns the pass that drew the most cells.
Frame largest_pass(const std::function<void()>& prepare, const std::function<void(platform::Console&)>& level,
                   const std::vector<std::string>& keys);

// The GBK text a frame shows and the number of cells (two-byte characters
// or single bytes) it draws.
int cells_of(const Frame& frame);

}  // namespace liguang::bench
