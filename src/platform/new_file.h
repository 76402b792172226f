// The files the game makes: one it writes as it goes (a recording), and
// one it replaces whole (the save).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace liguang::platform {

// Opens a new file for writing: never an existing file, never through a
// link. Null, with errno telling why, when it cannot be made.
std::FILE* create_new_file(const std::string& path);

// Writes bytes to a new file created beside path (never an existing file or
// a link) and renames it over path in one step; false when any of it failed,
// with errno telling why, and then nothing of the new file is left.
bool replace_file(const std::string& path, std::string_view bytes);

}  // namespace liguang::platform
