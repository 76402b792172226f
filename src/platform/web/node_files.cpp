// The behaviour suite under Node.js is the game without its page: its
// files are Node's own, through the C library, as on a terminal. The save
// goes to a new file of a name no file had ("x": created exclusively),
// then a rename over the save.
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/new_file.h"

namespace liguang::platform {

bool replace_file(const std::string& path, std::string_view bytes)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = path + "." + std::to_string(attempt) + ".tmp";
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (!file) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool closed = std::fclose(file) == 0;
        if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
        const int reason = errno;
        std::remove(temporary.c_str());
        errno = reason;
        return false;
    }
    return false;
}

std::FILE* create_new_file(const std::string& path) { return std::fopen(path.c_str(), "wbx"); }

// The data files are found from the working directory.
std::filesystem::path program_folder() { return {}; }

}  // namespace liguang::platform
