// The fixture of the level suites: one level of the list, played on the
// scripted console from a difficulty and the progress the player has made.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang::testing {

class LevelTest : public GameTest {
protected:
    // Level `number` of the list, entered by default at `progress` (the
    // level progress cs[1]), its opening story hidden.
    LevelTest(int number, int progress) : number_(number), progress_(progress) {}

    void SetUp() override
    {
        GameTest::SetUp();
        start_over();
    }

    // A fresh game at this level progress (the suite's by default), stories
    // hidden, no save file.
    void start_over() { start_over(progress_); }
    void start_over(int progress)
    {
        reset_state();
        cs[1] = progress;
        hide_story = 1;
        std::filesystem::remove(dir / "userdata.txt");
    }

    // Plays the level once on a difficulty (1 easy, 2 normal, 3 hard) at the
    // progress of cs[1], with these keys, the console's record started anew.
    // True when the level returned before the keys ran out.
    bool play(int on, const Keys& keys)
    {
        con.restart_record();
        difficulty = on;
        con.press(keys);
        return run([&] { levels[number_ - 1].play(con); });
    }
    bool play(int on, std::string_view script) { return play(on, liguang::testing::keys(script)); }

    // Plays a winning walk and one key more for the ending's wait, first as
    // the level's first clear and then once more when it is cleared;
    // check(first) looks at the end of each. Every key is taken.
    template <typename Check>
    void win_twice(int on, const Keys& walk, Check&& check)
    {
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "the first clear" : "a replay");
            start_over(first ? number_ - 1 : number_);
            ASSERT_TRUE(play(on, walk + Keys{"Enter"}));
            EXPECT_TRUE(con.pending.empty()) << "every key was a pass";
            check(first);
        }
    }

    // The award of a first clear at this row: an empty line, then the coins
    // in dark yellow.
    void expect_award(const Screen& end, int row, int coins) const
    {
        const std::string award = "恭喜获得:[金币]x" + std::to_string(coins);
        EXPECT_EQ(end.row(row), "");
        EXPECT_EQ(end.row(row + 1), award);
        EXPECT_EQ(end.attr_of(row + 1, award), dark_yellow);
    }

    // What the plays left of the player's record: the level progress, the
    // coins, and the save code written ("" for no save file).
    void expect_record(int progress, int coins, const std::string& saved) const
    {
        EXPECT_EQ(cs[1], progress);
        EXPECT_EQ(coin, coins);
        if (saved.empty()) {
            EXPECT_FALSE(has_file("userdata.txt"));
        } else {
            EXPECT_EQ(file("userdata.txt"), saved);
        }
    }

    // The screen at the wait that took key event n (0 = the first).
    const Screen& at(std::size_t n) const { return con.frames.at(n); }
    const Screen& last() const { return con.frames.back(); }

private:
    int number_;
    int progress_;
};

}  // namespace liguang::testing
