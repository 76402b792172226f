// The announcements shown from arbitrary file bytes: the first half of the
// input is the first page's file, the rest the second's. The player turns
// the pages both ways and leaves; every page must end with its two prompt
// lines, whatever the bytes before them.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "menus/screens.h"
#include "progress/state.h"
#include "scripted_console.h"

namespace {

void require(bool holds)
{
    if (!holds) std::abort();
}

// The game reads its announcements relative to the working directory, so
// each input is shown from a folder of the target's own; the folder is left
// again after each input, since libFuzzer reads its corpus by relative paths.
class OwnFolder {
public:
    OwnFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("liguang-fuzz-notice-" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(folder_ / "strings");
    }
    ~OwnFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

void write_page(const char* path, const std::uint8_t* bytes, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace liguang;
    static const OwnFolder folder;
    const InFolder inside(folder.path());
    const std::size_t half = size / 2;
    write_page("strings/notice1.qmz", data, half);
    write_page("strings/notice2.qmz", data + half, size - half);

    reset_state();
    testing::ScriptedConsole con({"D", "A", "A", "Enter"});
    notice(con);
    require(con.frames.size() == 4 && con.pending.empty());
    for (const testing::Screen& page : con.frames) {
        const int rows = page.height();
        require(rows >= 2);
        require(page.row(rows - 2) == "<- A 上一页 | 下一页 D ->");
        require(page.row(rows - 1) == "按任意键返回首页");
    }
    return 0;
}
