// The program's own words (its help and version) on standard output: to a
// console as wide characters, which it shows on any code page; to a file or
// a pipe in the console's code page, as the console's programs write.
#pragma once

#include <string_view>

namespace liguang::platform {

enum class Stream { output, errors };

// Writes UTF-8 text to standard output or standard error; false, with errno
// telling why, when it could not be written.
bool write_text(std::string_view utf8, Stream stream = Stream::output);

}  // namespace liguang::platform
