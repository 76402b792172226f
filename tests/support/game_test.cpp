/*
 * Gives each test a reset game state and a new directory under the system's temporary one, made
 * the working directory so that relative paths land there. The file helpers go through dir and
 * move raw bytes, with no line-end translation.
 */
#include "game_test.h"

#include <fstream>
#include <random>
#include <sstream>

#include "progress/state.h"

namespace liguang::testing {

void GameTest::SetUp()
{
    reset_state();
    previous_dir_ = std::filesystem::current_path();
    std::random_device seed;
    dir = std::filesystem::temp_directory_path() / ("liguang-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
}

void GameTest::TearDown()
{
    // Step out before deleting: Windows will not remove a directory that is a process's current
    // one.
    std::filesystem::current_path(previous_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string GameTest::file(const std::string& name) const
{
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool GameTest::has_file(const std::string& name) const { return std::filesystem::exists(dir / name); }

void GameTest::write_file(const std::string& name, const std::string& bytes) const
{
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace liguang::testing
