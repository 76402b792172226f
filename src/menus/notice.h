// The announcements: two pages read from the files beside the game.
#pragma once

#include <string>

namespace liguang {

// The text of announcement file 1 (n == 1) or 2 (any other n): its lines,
// each followed by "\n"; empty when the file cannot be read.
std::string notice_in(int n);

}  // namespace liguang
