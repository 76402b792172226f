/*
 * Records the calls a level makes while passing them on to the scripted console, so the play runs
 * as usual. A play ends when the level returns or the scripted keys run out, and both endings keep
 * the passes gathered so far.
 */
#include "frame_recorder.h"

#include "progress/state.h"
#include "text/text.h"

namespace liguang::bench {

void FrameRecorder::write(std::string_view gbk)
{
    current_.push_back({DrawCall::text, std::string(gbk), 7});
    ScriptedConsole::write(gbk);
}

void FrameRecorder::set_attr(std::uint16_t a)
{
    current_.push_back({DrawCall::attr, {}, a});
    ScriptedConsole::set_attr(a);
}

void FrameRecorder::clear()
{
    // What was drawn before a clear is gone from the screen, so it is dropped from the pass too.
    current_.clear();
    current_.push_back({DrawCall::clear, {}, 7});
    ScriptedConsole::clear();
}

void FrameRecorder::wait_key()
{
    // Stored before the base call, which may throw, and not emptied: a second wait without a clear
    // repeats the earlier calls.
    passes.push_back(current_);
    ScriptedConsole::wait_key();
}

int cells_of(const Frame& frame)
{
    int cells = 0;
    for (const DrawCall& call : frame) {
        if (call.kind != DrawCall::text) continue;
        for (size_t i = 0; i < call.bytes.size(); ++i) {
            if (call.bytes[i] == '\n') continue;
            // Skips the trail byte, so a two-byte character counts once.
            if (is_gbk_lead(static_cast<unsigned char>(call.bytes[i]))) ++i;
            ++cells;
        }
    }
    return cells;
}

Sequence play_passes(const std::function<void()>& prepare, const std::function<void(platform::Console&)>& level,
                     const std::vector<std::string>& keys)
{
    FrameRecorder recorder(keys);
    reset_state();
    prepare();
    try {
        level(recorder);
    } catch (const testing::ScriptExhausted&) {
    }
    return {recorder.passes, recorder.frames};
}

Frame largest_pass(const std::function<void()>& prepare, const std::function<void(platform::Console&)>& level,
                   const std::vector<std::string>& keys)
{
    Frame largest;
    // On a tie the earlier pass stays.
    for (const Frame& pass : play_passes(prepare, level, keys).passes)
        if (cells_of(pass) > cells_of(largest)) largest = pass;
    return largest;
}

}  // namespace liguang::bench
