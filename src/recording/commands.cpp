/*
 * Starts the game on one of two wrapping consoles: one that writes the play to a new file, or one
 * that plays a recording back. Both commands settle whether the file can be used before the native
 * console opens, so a refusal is printed on an untouched terminal and returns 2.
 */
#include "recording/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "menus/home.h"
#include "platform/console.h"
#include "platform/new_file.h"
#include "platform/watch_keys.h"
#include "recording/recording_console.h"
#include "recording/recording_file.h"
#include "recording/replay_console.h"

namespace liguang::recording {
namespace {

int refuse(const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "liguang: %s: %s\n", path.c_str(), why.c_str());
    return 2;
}

}  // namespace

int record_play(const std::string& path, const std::string& game_version)
{
    std::FILE* file = platform::create_new_file(path);
    if (!file) {
        // The error number is read at once, before another call can change it; ELOOP counts as an
        // existing name as well.
        const bool exists = errno == EEXIST || errno == ELOOP;
        return refuse(path, exists ? "a file of that name exists; a recording goes to a new file"
                                   : std::strerror(errno));
    }
    auto native = platform::open_native_console();
    // Every record reaches the file at once, so a play ended any way at
    // all leaves the recording up to its last record.
    RecordingConsole recording(
        *native,
        [file](std::string_view bytes) {
            // With an item size of 1, fwrite returns a count of bytes, so a short write shows as a
            // smaller number; false stands for a failed write or flush.
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
        },
        game_version);
    run_game(recording);
}

int watch_replay(const std::string& path, const std::string& game_version)
{
    Recording recording;
    try {
        recording = read_recording(read_recording_file(path));
    } catch (const RecordingError& error) {
        return refuse(path, error.what());
    }
    if (recording.header.game_version != game_version)
        return refuse(path, "frame 0 of " + std::to_string(recording.frames) + ": recorded by liguang " +
                                recording.header.game_version + ", this is " + game_version +
                                "; it cannot be replayed");
    auto native = platform::open_native_console();
    auto keys = platform::open_watch_keys();
    try {
        // The replay is given recording, keys and native, so all three are declared outside the
        // try block and outlive it; a stop destroys the replay before the handler resets native.
        // The key reader may be null.
        ReplayConsole replay(recording, game_version, *native, ReplayOptions{keys.get(), true, normal_quarters, {}, {}});
        run_game(replay);
    } catch (const ReplayStopped& stopped) {
        // The terminal is itself again before the line is told.
        native.reset();
        std::fprintf(stderr, "liguang: %s: %s\n", path.c_str(), stopped.message.c_str());
        return exit_status(stopped);
    }
}

}  // namespace liguang::recording
