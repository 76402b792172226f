#include "platform/web/page_play.h"

#include <exception>
#include <optional>

#include "menus/home.h"
#include "platform/console.h"
#include "platform/watch_keys.h"
#include "platform/web/page_recording.h"
#include "recording/recording_console.h"
#include "recording/replay_console.h"

namespace liguang::recording {
namespace {

// The one line of why a file is no recording, on the screen the page keeps
// when the game ends.
[[noreturn]] void refuse(platform::Console& page, const std::string& why)
{
    page.set_attr(7);
    page.clear();
    page.write(platform::utf8_to_gbk("录像: " + why));
    page.end(2);
    // The compiler cannot see through the call that end never returns.
    std::terminate();
}

}  // namespace

void play_in_page(const std::string& game_version)
{
    auto page = platform::open_native_console();
    const std::string requested = platform::page_replay_request();
    if (requested.empty()) {
        RecordingConsole recording(*page, [](std::string_view bytes) { return platform::keep_page_record(bytes); },
                                   game_version);
        run_game(recording);
    }
    // The browser build catches no exceptions: the replay stops through
    // its handler, and the file is read without them.
    Refusal why;
    const std::optional<Recording> recording = parse_recording(requested, why);
    if (!recording) refuse(*page, why.chinese);
    auto keys = platform::open_watch_keys(*page);
    ReplayOptions options{keys.get(), true, normal_quarters, {}, {}};
    // The replay's screen stays, with why it stopped on its status line.
    options.on_stop = [&page](const ReplayStopped& stopped) { page->end(exit_status(stopped)); };
    options.on_seek_back = [](const ReplaySeek& seek) { platform::page_seek_back(seek.frame, seek.paused, seek.speed_quarters); };
    const platform::PageReplayStart start = platform::page_replay_start();
    options.start_frame = start.frame;
    options.paused = start.paused;
    if (start.speed_quarters > 0) options.speed_quarters = start.speed_quarters;
    ReplayConsole replay(*recording, game_version, *page, std::move(options));
    run_game(replay);
}

}  // namespace liguang::recording
