// The folder of the running program, from the system's own record of it.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

#include "platform/console.h"

namespace liguang::platform {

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

}  // namespace liguang::platform
