// Files in the page, which has no folders: the announcement files are the
// page's own, fetched before the game starts and kept by their names; the
// save is handed to the page, kept in the browser's IndexedDB and waited for
// (at most 5 s), so a write the browser refused fails here and the game
// tells the player. Nothing here reaches the C library's files.
#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/new_file.h"

namespace liguang::platform {
namespace {

// The page's side is JavaScript, which the C++ formatter would garble.
// clang-format off
// The size of one of the page's files, -1 when it has none of that name.
EM_JS(int, page_file_size, (const char* name), { return LiguangPage.fileSize(UTF8ToString(name)); });
EM_JS(void, page_file_copy, (const char* name, char* into, int size), {
    HEAPU8.set(LiguangPage.file(UTF8ToString(name)).subarray(0, size), into);
});

// 0 once the save is in IndexedDB; else why not: 1 the browser refuses
// storage, 2 its quota is full, 3 any other failure or no answer in time.
EM_ASYNC_JS(int, page_store_save, (const char* bytes, int size), {
    return await LiguangPage.storeSave(HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

int errno_of_store_failure(int failure)
{
    switch (failure) {
    case 1: return EACCES;
    case 2: return ENOSPC;
    default: return EIO;
    }
}

}  // namespace

// The page has no file or folder of the player's: the browser's storage
// is what refused the save.
std::string save_failure_words(int error)
{
    const char* why = error == EACCES   ? "浏览器不允许本网站保存数据"
                      : error == ENOSPC ? "浏览器给本网站的存储空间已满"
                                        : "浏览器的存储出错或没有及时回应";
    return std::string("浏览器的存储写不进去(") + why + ")";
}

// The page keeps its files by their names in the game's folder
// ("strings/notice1.qmz" for "./strings/notice1.qmz").
std::filesystem::path data_path(const std::string& relative) { return relative; }

std::string read_file(const std::filesystem::path& path, std::size_t limit)
{
    std::string name = path.string();
    if (name.starts_with("./")) name.erase(0, 2);
    const int size = page_file_size(name.c_str());
    if (size < 0) return std::string();
    std::string bytes(std::min(static_cast<std::size_t>(size), limit), '\0');
    page_file_copy(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// The page keeps one save, whatever its name in the game.
bool replace_file(const std::string&, std::string_view bytes)
{
    const int failure = page_store_save(bytes.data(), static_cast<int>(bytes.size()));
    if (failure == 0) return true;
    errno = errno_of_store_failure(failure);
    return false;
}

// No folder can stand in the save's place: the page's store says why.
bool Console::save_file(const std::string& path, std::string_view bytes) { return replace_file(path, bytes); }

}  // namespace liguang::platform
