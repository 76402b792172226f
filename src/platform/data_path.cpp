// Where the game's data files are: beside the working directory when they
// are there, else where the program was installed.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/console.h"

namespace liguang::platform {

std::string data_path(const std::string& relative)
{
    std::error_code error;
    if (std::filesystem::exists(relative, error)) return relative;
    const std::filesystem::path folder = program_folder();
    if (folder.empty()) return relative;
    const std::filesystem::path inside = std::filesystem::path(relative).lexically_normal();
    // Beside the program (the build folder), or in the installed data folder.
    for (const std::filesystem::path& candidate : {folder / inside, folder.parent_path() / "share" / "liguang" / inside})
        if (std::filesystem::exists(candidate, error)) return candidate.string();
    return relative;
}

}  // namespace liguang::platform
