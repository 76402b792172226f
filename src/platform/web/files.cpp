// Files in the page: the save lives in the browser's IndexedDB; each
// replacement is written through to it and shown to the player.
#include <emscripten.h>

#include <cstdio>

#include "platform/console.h"

namespace liguang::platform {
namespace {

// Outside the page (the behaviour suite under Node.js) there is no page.
EM_JS(void, tell_page_saved, (const char* path), {
    if (typeof LiguangPage !== "undefined") LiguangPage.saved(UTF8ToString(path));
});

}  // namespace

bool replace_file(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    tell_page_saved(to.c_str());
    return true;
}

bool write_new_file(const std::string& path, const std::string& bytes)
{
    // "x": made new, never an existing file.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace liguang::platform
