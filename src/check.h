// `liguang --check`: what the game found where it runs, a line each with
// what it means for the player.
#pragma once

#include <string>

namespace liguang {

std::string check_report(const char* version);

}  // namespace liguang
