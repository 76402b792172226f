#include "recording/recording_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "recording/format.h"

namespace liguang::recording {

std::string read_recording_file(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw RecordingError(error ? error.message() : "not a regular file");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw RecordingError(std::strerror(errno));
    std::string bytes(most_file_bytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (file.bad()) throw RecordingError("cannot be read");
    // One byte past the bound is enough for the format to refuse it.
    return bytes;
}

}  // namespace liguang::recording
