/*
 * Each roll advances one generator seeded from time(), and sides must be at least 1.
 */
#include "platform/dice.h"

#include <ctime>

namespace liguang::platform {

Dice::Dice() : generator_(static_cast<std::minstd_rand::result_type>(std::time(nullptr))) {}

int Dice::roll(int sides) { return std::uniform_int_distribution<int>(1, sides)(generator_); }

}  // namespace liguang::platform
