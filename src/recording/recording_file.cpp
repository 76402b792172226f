#include "recording/recording_file.h"

#include <filesystem>

#include "platform/console.h"
#include "platform/utf8_path.h"
#include "recording/format.h"

namespace liguang::recording {

std::string read_recording_file(const std::string& path)
{
    const std::filesystem::path file = platform::utf8_path(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw RecordingError(error ? error.default_error_condition().message() : "not a regular file");
    // One byte past the bound is enough for the format to refuse it.
    std::string bytes = platform::read_file(file, most_file_bytes + 1);
    if (bytes.empty() && std::filesystem::file_size(file, error) != 0) throw RecordingError("cannot be read");
    return bytes;
}

}  // namespace liguang::recording
