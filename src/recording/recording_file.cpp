#include "recording/recording_file.h"

#include <filesystem>
#include <system_error>

#include "platform/console.h"
#include "platform/utf8_path.h"
#include "recording/format.h"

namespace liguang::recording {
namespace {

// Why the file cannot be read as a recording: the system's own words in
// English, the common reasons in Chinese.
Refusal not_readable(const std::error_code& error)
{
    if (!error) return {"不是普通文件", "not a regular file"};
    const std::error_condition reason = error.default_error_condition();
    const std::string system_words = reason.message();
    if (reason == std::errc::no_such_file_or_directory) return {"没有这个文件", system_words};
    if (reason == std::errc::permission_denied) return {"没有读取它的权限", system_words};
    return {"打不开(" + system_words + ")", system_words};
}

}  // namespace

std::string read_recording_file(const std::string& path)
{
    const std::filesystem::path file = platform::utf8_path(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw RecordingError(not_readable(error));
    // One byte past the bound is enough for the format to refuse it.
    std::string bytes = platform::read_file(file, most_file_bytes + 1);
    if (bytes.empty() && std::filesystem::file_size(file, error) != 0)
        throw RecordingError({"读不出来", "cannot be read"});
    return bytes;
}

}  // namespace liguang::recording
