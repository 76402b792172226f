// The player's typed answers: the save code, the yes/no number, the door code.
#pragma once

#include <string>

#include "platform/console.h"

namespace liguang {

// Typed answers hold no control characters: they are dropped, and Backspace
// takes back the character before it. Every read is bounded.

// One whitespace-delimited word; empty at the end of input.
std::string read_word(platform::Console& handle);
// One decimal integer at the start of the next word; anything else counts
// as not a number (`ok` is false). The rest of that line is dropped either
// way, so the next reader starts afresh.
int read_number(platform::Console& handle, bool& ok);

}  // namespace liguang
