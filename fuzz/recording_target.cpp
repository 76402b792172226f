// The recording reader fed arbitrary files: each is refused with a reason,
// or read, and then played back through the whole game on the scripted
// console, as `--replay` would show it. Every way a replay can end is by
// its own stop, at a frame the recording has.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menus/home.h"
#include "progress/state.h"
#include "recording/format.h"
#include "recording/replay_console.h"
#include "scripted_console.h"
#include "text/services.h"

namespace {

void require(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace liguang;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    recording::Recording read;
    try {
        read = recording::read_recording(bytes);
    } catch (const recording::RecordingError& error) {
        require(*error.what() != '\0');
        return 0;
    }
    require(read.header.columns <= recording::most_screen_side && read.header.rows <= recording::most_screen_side);
    reset_state();
    testing::ScriptedConsole display;
    try {
        recording::ReplayOptions english;
        english.english = true;
        recording::ReplayConsole replay(read, read.header.game_version, display, english);
        run_game(replay);
    } catch (const recording::ReplayStopped& stopped) {
        require(stopped.frame >= 0 && stopped.frame <= read.frames);
        require(stopped.message.rfind("frame " + std::to_string(stopped.frame) + " of ", 0) == 0);
    }
    return 0;
}
