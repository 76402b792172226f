// The player's typed answers: the save code, the yes/no number, the door code.
#pragma once

#include <string>

#include "platform/console.h"

namespace liguang {

// One whitespace-delimited word; empty at the end of input.
std::string read_word(platform::Console& handle);
// One decimal integer. Anything else counts as not a number: `ok` is false,
// and the rest of that line is dropped so the next reader starts afresh.
int read_number(platform::Console& handle, bool& ok);

}  // namespace liguang
