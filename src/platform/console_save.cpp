#include <cerrno>
#include <filesystem>

#include "platform/console.h"
#include "platform/new_file.h"
#include "platform/utf8_path.h"

namespace liguang::platform {

// Some platforms cannot tell a folder in the way from a refusal (Windows says
// access denied); the player is told the same on every platform.
bool Console::save_file(const std::string& path, std::string_view bytes)
{
    errno = 0;
    if (replace_file(path, bytes)) return true;
    int error = errno;
    std::error_code ignored;
    if (std::filesystem::is_directory(utf8_path(path), ignored)) error = EISDIR;
    errno = error;
    return false;
}

}  // namespace liguang::platform
