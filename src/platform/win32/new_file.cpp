/*
 * Creates a file that must not exist yet and returns it as a binary write stream, passing
 * ownership from the Windows handle to a descriptor to the stream.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/new_file.h"
#include "platform/win32/wide.h"

namespace liguang::platform {

// CREATE_NEW never opens an existing file or follows a link.
std::FILE* create_new_file(const std::string& path)
{
    HANDLE file = CreateFileW(widen(path, utf8_code_page).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
        return nullptr;
    }
    // Once this succeeds the descriptor owns the handle, so only the failure path closes it
    // directly.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    return _fdopen(fd, "wb");
}

}  // namespace liguang::platform
