// A data file read whole up to a bound: opened without waiting (a pipe with
// no writer), then taken only when the file opened is a regular one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/console.h"

namespace liguang::platform {

std::string read_file(const std::filesystem::path& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string();
    std::string bytes;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), limit) + 1);
        char block[65536];
        while (bytes.size() < limit) {
            const ssize_t got = ::read(fd, block, std::min(sizeof block, limit - bytes.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            bytes.append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace liguang::platform
