#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/console.h"
#include "platform/win32/wide.h"

namespace liguang::platform {
namespace {

// A name beside the target that no file had a moment ago.
std::wstring unique_name(const std::wstring& target, unsigned attempt)
{
    return target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) + L"-" +
           std::to_wstring(attempt) + L".tmp";
}

bool write_whole(HANDLE file, std::string_view bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && FlushFileBuffers(file);
}

}  // namespace

// CREATE_NEW never opens an existing file or follows a link; MoveFileEx
// swaps the new file in for the old one in one step. Paths are in the ANSI
// code page, as the C runtime's file functions take them.
bool save_file(const std::string& path, std::string_view bytes)
{
    const std::wstring target = widen(path, CP_ACP);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = unique_name(target, attempt);
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return false;
        }
        const bool written = write_whole(file, bytes);
        CloseHandle(file);
        if (written && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DeleteFileW(temporary.c_str());
        return false;
    }
    return false;
}

}  // namespace liguang::platform
