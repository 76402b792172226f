#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>

#include "platform/console.h"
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

bool failed()
{
    errno = errno_of(GetLastError());
    return false;
}

}  // namespace

// MoveFileEx swaps the new file in for the old one in one step; paths are
// in the ANSI code page, as the C runtime's file functions take them.
bool replace_file(const std::string& from, const std::string& to)
{
    std::wstring source = widen(from, CP_ACP);
    std::wstring target = widen(to, CP_ACP);
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    return failed();
}

// CREATE_NEW fails on any name that exists, a link included.
bool write_new_file(const std::string& path, const std::string& bytes)
{
    std::wstring name = widen(path, CP_ACP);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed();
    DWORD written = 0;
    const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
                       written == bytes.size();
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (wrote) return true;
    DeleteFileW(name.c_str());
    errno = written == bytes.size() ? errno_of(error) : ENOSPC;
    return false;
}

}  // namespace liguang::platform
