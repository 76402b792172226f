// Where the game's data files are: beside the working directory when they
// are there, else where the program was installed.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include "platform/console.h"

namespace liguang::platform {
namespace {

std::filesystem::path program_folder()
{
    char path[PATH_MAX] = {};
#ifdef __APPLE__
    uint32_t size = sizeof path;
    if (_NSGetExecutablePath(path, &size) != 0) return {};
#else
    if (readlink("/proc/self/exe", path, sizeof path - 1) <= 0) return {};
#endif
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical(path, error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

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
