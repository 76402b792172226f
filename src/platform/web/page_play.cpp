#include "platform/web/page_play.h"

#include <exception>
#include <optional>

#include "menus/home.h"
#include "platform/console.h"
#include "platform/watch_keys.h"
#include "platform/web/page_recording.h"
#include "recording/recording_console.h"
#include "recording/replay_console.h"

namespace liguang::platform {
namespace {

// The one line of why a file is no recording, on the screen the page keeps
// when the game ends.
[[noreturn]] void refuse(Console& page, const std::string& why)
{
    page.set_attr(7);
    page.clear();
    page.write(utf8_to_gbk("录像: " + why));
    page.end(2);
    // The compiler cannot see through the call that end never returns.
    std::terminate();
}

}  // namespace

void play_in_page(const std::string& game_version)
{
    auto page = open_native_console();
    const std::string requested = page_replay_request();
    if (requested.empty()) {
        recording::RecordingConsole recorder(
            *page, [](std::string_view bytes) { return keep_page_record(bytes); }, game_version);
        run_game(recorder);
    }
    // The browser build catches no exceptions: the replay stops through
    // its handler, and the file is read without them.
    recording::Refusal why;
    const std::optional<recording::Recording> played = recording::parse_recording(requested, why);
    if (!played) refuse(*page, why.chinese);
    auto keys = open_watch_keys(*page);
    recording::ReplayOptions options{keys.get(), true, recording::normal_quarters, {}, {}};
    // The replay's screen stays, with why it stopped on its status line.
    options.on_stop = [&page](const recording::ReplayStopped& stopped) { page->end(recording::exit_status(stopped)); };
    options.on_seek_back = [](const recording::ReplaySeek& seek) {
        page_seek_back(seek.frame, seek.paused, seek.speed_quarters);
    };
    const PageReplayStart start = page_replay_start();
    options.start_frame = start.frame;
    options.paused = start.paused;
    if (start.speed_quarters > 0) options.speed_quarters = start.speed_quarters;
    recording::ReplayConsole replay(*played, game_version, *page, std::move(options));
    run_game(replay);
}

}  // namespace liguang::platform
