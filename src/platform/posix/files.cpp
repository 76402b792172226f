#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/console.h"

namespace liguang::platform {

// rename() replaces the target atomically on POSIX file systems.
bool replace_file(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool write_new_file(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    const int write_error = done == bytes.size() ? 0 : (errno != 0 ? errno : ENOSPC);
    const bool closed = ::close(fd) == 0;
    if (write_error != 0 || !closed) {
        const int error = write_error != 0 ? write_error : errno;
        ::unlink(path.c_str());
        errno = error;
        return false;
    }
    return true;
}

}  // namespace liguang::platform
