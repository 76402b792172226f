// The announcement files are found in the working directory first, then
// beside the program, then in its installed data folder; beside the program
// also where /proc is not mounted (as on FreeBSD).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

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
    const fs::path program_folder = fs::canonical(LIGUANG_TESTS_FOLDER);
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

#ifdef __linux__
// The folder the tests were started in, as the game is never moved from it.
const fs::path start_folder = fs::current_path();

// In a child with a mount namespace of its own, an empty /proc over the
// real one, in the folder the tests were started in: 0 when the file was
// found, 1 when not, 2 when /proc could not be hidden (no right to make the
// namespace).
int found_with_proc_hidden(const std::string& name, const fs::path& placed)
{
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0 || fs::exists("/proc/self/exe"))
            _exit(2);
        std::error_code error;
        fs::current_path(start_folder, error);
        _exit(fs::equivalent(platform::data_path("./" + name), placed, error) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

TEST_F(DataPathTest, FoundBesideTheProgramWithProcHidden)
{
    PlacedFile beside(program_folder / name);
    const int found = found_with_proc_hidden(name, beside.path);
    if (found == 2) GTEST_SKIP() << "hiding /proc needs a mount namespace of its own (root)";
    EXPECT_EQ(found, 0) << "not found beside the program with /proc hidden";
}
#endif

TEST_F(DataPathTest, MissingEverywhereIsThePathAsGiven) { EXPECT_EQ(platform::data_path("./" + name), "./" + name); }

}  // namespace
}  // namespace liguang::testing
