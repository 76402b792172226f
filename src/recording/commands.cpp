#include "recording/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "menus/home.h"
#include "platform/console.h"
#include "platform/new_file.h"
#include "platform/text_out.h"
#include "platform/utf8_path.h"
#include "platform/watch_keys.h"
#include "recording/recording_console.h"
#include "recording/recording_file.h"
#include "recording/replay_console.h"
#include "recording/watching.h"

namespace liguang::recording {
namespace {

// "liguang: FILE: what" on standard error, in the player's character set.
void tell(const std::string& path, const std::string& what)
{
    platform::write_text("liguang: " + path + ": " + what + "\n", platform::Stream::errors);
}

int refuse(const std::string& path, const std::string& why)
{
    tell(path, why);
    return 2;
}

// The file the game saves to, in the working directory, replacing it at
// every save (progress/save_code.cpp).
constexpr std::string_view save_file_name = "userdata.txt";

// A path made absolute, its links and dots resolved as far as it exists.
std::filesystem::path resolved(const std::filesystem::path& path, std::error_code& error)
{
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    return error ? whole : std::filesystem::weakly_canonical(whole, error);
}

// Would the recording be the save's file, by any name of it?
bool is_the_save(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path recording = resolved(platform::utf8_path(path), error);
    const std::filesystem::path save = resolved(platform::utf8_path(save_file_name), error);
    return !error && recording == save;
}

}  // namespace

int record_play(const std::string& path, const std::string& game_version)
{
    // The first save would replace the recording: it is never made there.
    if (is_the_save(path))
        return refuse(path, platform::in_words("这是游戏的存档文件,存档时会被替换;录像请换一个文件名",
                                               "this is the game's save file, which every save replaces; "
                                               "record to another file"));
    std::FILE* file = platform::create_new_file(path);
    if (!file) {
        const bool exists = errno == EEXIST || errno == ELOOP;
        return refuse(path, exists ? platform::in_words("已有同名的文件;录像只写进新文件",
                                                        "a file of that name exists; a recording goes to a new file")
                                   : std::strerror(errno));
    }
    auto native = platform::open_native_console();
    // Every record reaches the file at once, so a play ended any way at
    // all leaves the recording up to its last record.
    RecordingConsole recording(
        *native,
        [file](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
        },
        game_version);
    run_game(recording);
}

int watch_replay(const std::string& path, const std::string& game_version)
{
    const bool english = platform::words_language() == platform::Language::english;
    Recording recording;
    try {
        recording = read_recording(read_recording_file(path));
    } catch (const RecordingError& error) {
        return refuse(path, error.why.in(english));
    }
    const std::string& made_by = recording.header.game_version;
    // Said once, before the replay's screen; it stays above it.
    if (made_by != game_version)
        tell(path, other_version_words(made_by, game_version, english) +
                       platform::in_words(";画面相符就一直放下去", "; it plays for as long as its frames match"));
    auto native = platform::open_native_console();
    auto keys = platform::open_watch_keys(*native);
    ReplayOptions options{keys.get(), true, normal_quarters, {}, {}, english};
    const std::optional<ReplayStopped> stopped = watch_recording(recording, game_version, *native, options, run_game);
    // The whole game never returns: it ends by its end, which stops the
    // replay.
    if (!stopped) return 1;
    // The terminal is itself again before the line is told.
    native.reset();
#ifdef _WIN32
    // The console keeps the replay's screen, its cursor at the end of the
    // status line: the line is told below it.
    platform::write_text("\n", platform::Stream::errors);
#endif
    tell(path, stopped->message);
    return exit_status(*stopped);
}

}  // namespace liguang::recording
