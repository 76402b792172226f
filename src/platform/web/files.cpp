// Files in the page: the save lives in the browser's IndexedDB; each
// save is written through to it and shown to the player.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/console.h"

namespace liguang::platform {
namespace {

// Outside the page (the behaviour suite under Node.js) there is no page.
EM_JS(void, tell_page_saved, (const char* path), {
    if (typeof LiguangPage !== "undefined") LiguangPage.saved(UTF8ToString(path));
});

}  // namespace

// A new file of a name no file had ("wx": created exclusively), then a
// rename over the save.
bool save_file(const std::string& path, std::string_view bytes)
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
        if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) {
            tell_page_saved(path.c_str());
            return true;
        }
        const int reason = errno;
        std::remove(temporary.c_str());
        errno = reason;
        return false;
    }
    return false;
}

}  // namespace liguang::platform
