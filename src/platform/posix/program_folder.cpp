// The folder of the running program, from the system's own record of it:
// dyld's on macOS, the kernel's process table on FreeBSD, DragonFly and
// NetBSD, /proc on Linux. Where /proc is not mounted, Linux still keeps the
// path the program was started by, which is enough while the working
// directory is the one it was started in (the game never changes it).
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__) || defined(__NetBSD__)
#include <sys/types.h>
#include <sys/sysctl.h>
#elif defined(__linux__)
#include <sys/auxv.h>
#endif

#include "platform/console.h"

namespace liguang::platform {
namespace {

// The program's file as the system names it; empty when it cannot be told.
std::string program_file()
{
    char path[PATH_MAX] = {};
#if defined(__APPLE__)
    uint32_t size = sizeof path;
    return _NSGetExecutablePath(path, &size) == 0 ? path : "";
#elif defined(__FreeBSD__) || defined(__DragonFly__) || defined(__NetBSD__)
#if defined(__NetBSD__)
    const int name[] = {CTL_KERN, KERN_PROC_ARGS, -1, KERN_PROC_PATHNAME};
#else
    const int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
#endif
    std::size_t size = sizeof path - 1;
    return sysctl(name, 4, path, &size, nullptr, 0) == 0 ? path : "";
#else
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) return std::string(path, static_cast<std::size_t>(length));
#if defined(__linux__)
    const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    return started != nullptr ? started : "";
#else
    return "";
#endif
#endif
}

}  // namespace

std::filesystem::path program_folder()
{
    const std::string file = program_file();
    if (file.empty()) return {};
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical(file, error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace liguang::platform
