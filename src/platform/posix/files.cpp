#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/new_file.h"
#include "platform/posix/restore.h"

namespace liguang::platform {
namespace {

// The mode a file created with open(..., 0666) would get under the umask.
mode_t default_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool write_and_sync(int fd, std::string_view bytes)
{
    return write_all(fd, bytes.data(), bytes.size()) && fsync(fd) == 0 && fchmod(fd, default_file_mode()) == 0;
}

}  // namespace

// mkstemp creates a new file of a unique name (O_EXCL: never an existing
// file, never through a link), and rename() replaces the target atomically.
bool replace_file(const std::string& path, std::string_view bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool saved = write_and_sync(fd, bytes);
    int reason = errno;
    if (close(fd) != 0 && saved) {
        saved = false;
        reason = errno;
    }
    if (saved && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (saved) reason = errno;
    unlink(temporary.c_str());
    errno = reason;
    return false;
}

}  // namespace liguang::platform
