// The typewriter that tells the stories, and the title banner.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace liguang {

// Types a narration out byte by byte in bright magenta: a space is a line
// break, '*' a 2 s pause; Ctrl+Z skips the rest.
void print(std::string_view utf8_text, platform::Console& handle);
void logo(platform::Console& handle);

}  // namespace liguang
