// The folder of the running program: where liguang.exe was started from.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>

#include "platform/console.h"

namespace liguang::platform {

std::string program_folder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace liguang::platform
