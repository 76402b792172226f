// The game in a browser page: every play recorded for the page to keep, or
// the recording the page was opened with played back.
#pragma once

#include <string>

namespace liguang::platform {

[[noreturn]] void play_in_page(const std::string& game_version);

}  // namespace liguang::platform
