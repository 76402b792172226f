// The announcement files are found in the working directory first, then
// beside the program, then in its installed data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game_test.h"
#include "platform/console.h"

namespace liguang::testing {
namespace {

namespace fs = std::filesystem;

// A file placed for one test and removed after it.
struct PlacedFile {
    explicit PlacedFile(fs::path where) : path(std::move(where))
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "notice";
    }
    ~PlacedFile() { fs::remove(path); }
    fs::path path;
};

class DataPathTest : public GameTest {
protected:
    const std::string name = "strings/probe-" + std::to_string(getpid()) + ".qmz";
    const fs::path program_folder = fs::canonical("/proc/self/exe").parent_path();
};

TEST_F(DataPathTest, WorkingDirectoryComesFirst)
{
    PlacedFile here(dir / name);
    PlacedFile beside(program_folder / name);
    EXPECT_EQ(platform::data_path("./" + name), "./" + name);
}

TEST_F(DataPathTest, FileBesideTheProgramOrInstalled)
{
    struct Case {
        const char* where;
        fs::path folder;
    };
    const Case cases[] = {
        {"beside the program", program_folder},
        {"installed data folder", program_folder.parent_path() / "share" / "liguang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlacedFile placed(c.folder / name);
        EXPECT_EQ(fs::path(platform::data_path("./" + name)), (c.folder / name).lexically_normal());
    }
}

TEST_F(DataPathTest, MissingEverywhereIsThePathAsGiven)
{
    EXPECT_EQ(platform::data_path("./" + name), "./" + name);
}

}  // namespace
}  // namespace liguang::testing
