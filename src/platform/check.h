// What `liguang --check` finds where the game runs, each platform its own part:
// the terminal or console, and the commands the game starts. Looking
// changes nothing and asks the player nothing.
#pragma once

#include <string>
#include <vector>

namespace liguang::platform {

// One line of the check: what was looked at, what was found, and what that
// means for the player. UTF-8, in the player's language.
struct Finding {
    std::string what;
    std::string found;
    std::string meaning;
};

// What the platform's console is called: the terminal, the Windows console.
std::string console_name();
std::vector<Finding> console_findings();
std::vector<Finding> command_findings();
// Can the save be written in the working directory?
bool can_write_working_directory();

}  // namespace liguang::platform
