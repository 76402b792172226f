// The folder of the running program: where liguang.exe was started from.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/console.h"

namespace liguang::platform {
namespace {

// Far beyond the longest path Windows gives a program.
constexpr DWORD longest_path = 32768;

}  // namespace

std::filesystem::path program_folder()
{
    for (DWORD size = MAX_PATH; size <= longest_path; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) return {};
        if (length < size) return std::filesystem::path(path.substr(0, length)).parent_path();
    }
    return {};
}

}  // namespace liguang::platform
