#include <cstdio>

#include "platform/console.h"

namespace liguang::platform {

// rename() replaces the target atomically on POSIX file systems.
bool replace_file(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace liguang::platform
