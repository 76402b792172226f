// The game's dice on the real platforms: a generator seeded from the clock at
// start-up. The scripted console of the tests rolls what the test sets.
#pragma once

#include <random>

namespace liguang::platform {

class Dice {
public:
    Dice();
    // A number from 1 to sides.
    int roll(int sides);

private:
    std::minstd_rand generator_;
};

}  // namespace liguang::platform
