#include <fcntl.h>

#include "platform/new_file.h"

namespace liguang::platform {

// O_EXCL never opens an existing file and refuses a link even to nowhere.
std::FILE* create_new_file(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return fdopen(fd, "wb");
}

}  // namespace liguang::platform
