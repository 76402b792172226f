// A path from UTF-8 bytes, as the command line gives its file names on
// every platform: on Windows the wide characters they stand for (a path made
// from a narrow string there is read in the ANSI code page, which cannot
// name C:\Users\张三), elsewhere the same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace liguang::platform {

inline std::filesystem::path utf8_path(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace liguang::platform
