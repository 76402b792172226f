// The four-character save code: coins, level progress, achievements,
// purchases; and userdata.txt, where the latest code is shown to the player.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace liguang {

extern const std::string C_O_I_N;   // coin alphabet: index i is 10 x i coins
extern const std::string CN1;       // progress alphabet
extern const std::string ac_SET;    // achievement alphabet, also reads purchases
extern const std::string shop_SET;  // purchase alphabet, for writing

std::string out(int coins, int progress, const int achievements[3], const int purchases[2]);
char ac_change(const int flags[3]);
char shop_change(const int flags[2]);

int in_coin(std::string_view code);
// Reads an achievement (3 flags) or purchase (2 flags) character; a character
// outside ac_SET is reported and clears the flags. '\0' stands for a missing one.
void char_change(char character, int* flags, int count, platform::Console& handle);
// The progress that a code's second character stands for, or -1 for none.
int progress_of(char character);

void get_coin(platform::Console& handle, int amount);
// Replaces userdata.txt with the code. Returns "" when the code was written,
// else what was not written and why, in a few words for the player (UTF-8,
// platform::save_failure_words); the old file is then left as it was.
std::string output(platform::Console& handle, const std::string& code);
// Tells the player in bright red that the code could not be written, why,
// and the code itself to note down.
void show_save_failure(platform::Console& handle, const std::string& why, const std::string& code);

}  // namespace liguang
