// The parts of --help that differ between platforms: how to start, play and
// quit the game there, and the settings of the environment the platform
// reads beside LIGUANG_HOST. UTF-8, in the player's language.
#pragma once

#include <string>

namespace liguang::platform {

std::string how_to_play();
// Empty where the platform reads no settings of its own.
std::string platform_settings();

}  // namespace liguang::platform
