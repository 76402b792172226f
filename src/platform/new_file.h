// A file the game makes and writes as it goes (a recording).
#pragma once

#include <cstdio>
#include <string>

namespace liguang::platform {

// Opens a new file for writing: never an existing file, never through a
// link. Null, with errno telling why, when it cannot be made.
std::FILE* create_new_file(const std::string& path);

}  // namespace liguang::platform
