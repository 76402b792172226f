// The fixture of the level suites: one level of the list, played on the
// scripted console from a difficulty and the progress the player has made.
#pragma once

#include <cstddef>
#include <string_view>

#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "progress/state.h"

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

    // A fresh game state, at the suite's progress, stories hidden.
    void start_over()
    {
        reset_state();
        cs[1] = progress_;
        hide_story = 1;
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

    // The screen at the wait that took key event n (0 = the first).
    const Screen& at(std::size_t n) const { return con.frames.at(n); }
    const Screen& last() const { return con.frames.back(); }

private:
    int number_;
    int progress_;
};

}  // namespace liguang::testing
