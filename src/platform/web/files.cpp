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

}  // namespace liguang::platform
