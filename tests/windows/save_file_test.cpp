// userdata.txt on Windows, where a plain rename refuses to replace a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_test.h"
#include "menus/home.h"
#include "progress/save_code.h"
#include "progress/state.h"

namespace liguang::testing {
namespace {

using SaveFileTest = GameTest;

TEST_F(SaveFileTest, KeyZeroReplacesAnOlderSave)
{
    write_file("userdata.txt", "an older save, longer than a code");
    coin = 60;
    cs[1] = 3;
    con.press({"0"});
    run([&] { home_pass(con); });
    EXPECT_EQ(file("userdata.txt"), code_for(60, 3));
    EXPECT_FALSE(has_file("userdata.txt.tmp"));
}

TEST_F(SaveFileTest, EachSaveReplacesTheOneBefore)
{
    output(con, "AAAA");
    output(con, "Qg71");
    EXPECT_EQ(file("userdata.txt"), "Qg71");
    EXPECT_FALSE(has_file("userdata.txt.tmp"));
}

TEST_F(SaveFileTest, ASaveThatCannotTakeThePlaceLeavesNoTemporaryFile)
{
    // A folder in the way of the save cannot be replaced by a file.
    std::filesystem::create_directory(dir / "userdata.txt");
    output(con, "Qg71");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "userdata.txt"));
    EXPECT_FALSE(has_file("userdata.txt.tmp"));
}

}  // namespace
}  // namespace liguang::testing
