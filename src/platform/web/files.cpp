// Files in the page: the save is kept by the page in the browser's
// IndexedDB. Each save is written to the page's own file, then handed to the
// page and waited for (at most 5 s), so a write the browser refused fails
// here and the game tells the player.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/console.h"

namespace liguang::platform {
namespace {

// Outside the page (the behaviour suite under Node.js) there is no page.
EM_JS(bool, page_keeps_saves, (), { return typeof LiguangPage !== "undefined"; });

// 0 once the save is in IndexedDB; else why not: 1 the browser refuses
// storage, 2 its quota is full, 3 any other failure or no answer in time.
EM_ASYNC_JS(int, page_store_save, (const char* path), { return await LiguangPage.storeSave(UTF8ToString(path)); });

int errno_of_store_failure(int failure)
{
    switch (failure) {
    case 1: return EACCES;
    case 2: return ENOSPC;
    default: return EIO;
    }
}

// The page's copy of the file is only the way the bytes reach the page.
bool handed_to_page(const std::string& path)
{
    if (!page_keeps_saves()) return true;
    const int failure = page_store_save(path.c_str());
    if (failure == 0) return true;
    errno = errno_of_store_failure(failure);
    return false;
}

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
        if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return handed_to_page(path);
        const int reason = errno;
        std::remove(temporary.c_str());
        errno = reason;
        return false;
    }
    return false;
}

}  // namespace liguang::platform
