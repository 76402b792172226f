// A data file read whole up to a bound, taken only when the file opened is
// a regular one on a disk (no pipe, no device).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/console.h"

namespace liguang::platform {

std::string read_file(const std::filesystem::path& path, std::size_t limit)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
        bytes.reserve(std::min(static_cast<std::size_t>(size.QuadPart), limit) + 1);
        char block[65536];
        while (bytes.size() < limit) {
            DWORD got = 0;
            const DWORD wanted = static_cast<DWORD>(std::min(sizeof block, limit - bytes.size()));
            if (!ReadFile(file, block, wanted, &got, nullptr) || got == 0) break;
            bytes.append(block, got);
        }
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace liguang::platform
