// Where the game's data files are: beside the working directory when they
// are there, else beside the program (the build folder), else in the data
// folder it was installed with.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/console.h"

namespace liguang::platform {

namespace {

// The installed data folder, as the build set it: a path from the
// program's folder, or an absolute one.
constexpr const char* data_from_program = LIGUANG_DATA_FROM_PROGRAM;

}  // namespace

std::filesystem::path data_path(const std::string& relative)
{
    std::error_code error;
    if (std::filesystem::exists(relative, error)) return relative;
    const std::filesystem::path folder = program_folder();
    if (folder.empty()) return relative;
    const std::filesystem::path inside = std::filesystem::path(relative).lexically_normal();
    for (const std::filesystem::path& candidate : {folder / inside, folder / data_from_program / inside})
        if (std::filesystem::exists(candidate, error)) return candidate.lexically_normal();
    return relative;
}

}  // namespace liguang::platform
