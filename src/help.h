// The text of --help, in the player's language.
#pragma once

#include <string>

namespace liguang {

std::string help();

}  // namespace liguang
