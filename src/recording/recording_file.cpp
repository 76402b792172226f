#include "recording/recording_file.h"

#include <filesystem>

#include "platform/console.h"
#include "recording/format.h"

namespace liguang::recording {

std::string read_recording_file(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw RecordingError(error ? error.message() : "not a regular file");
    // One byte past the bound is enough for the format to refuse it.
    std::string bytes = platform::read_file(path, most_file_bytes + 1);
    if (bytes.empty() && std::filesystem::file_size(path, error) != 0) throw RecordingError("cannot be read");
    return bytes;
}

}  // namespace liguang::recording
