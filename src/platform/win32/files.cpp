#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/new_file.h"
#include "platform/win32/wide.h"

namespace liguang::platform {
namespace {

// The C library's name for the reason Windows gives.
int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    default: return EIO;
    }
}

// A name beside the target that no file had a moment ago.
std::wstring unique_name(const std::wstring& target, unsigned attempt)
{
    return target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) + L"-" +
           std::to_wstring(attempt) + L".tmp";
}

// 0, or the errno of what went wrong.
int write_whole(HANDLE file, std::string_view bytes)
{
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return errno_of(GetLastError());
    if (written != bytes.size()) return ENOSPC;
    return FlushFileBuffers(file) ? 0 : errno_of(GetLastError());
}

}  // namespace

// CREATE_NEW never opens an existing file or follows a link; MoveFileEx
// swaps the new file in for the old one in one step. The game's paths are
// UTF-8, as its sources are; the file functions get them as wide text.
bool replace_file(const std::string& path, std::string_view bytes)
{
    const std::wstring target = widen(path, utf8_code_page);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary = unique_name(target, attempt);
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            errno = errno_of(GetLastError());
            return false;
        }
        int error = write_whole(file, bytes);
        CloseHandle(file);
        if (error == 0) {
            if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;
            error = errno_of(GetLastError());
        }
        DeleteFileW(temporary.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace liguang::platform
