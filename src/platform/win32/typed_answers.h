// The player's typed answers from the console: each line is read with line
// input and echo on, and the key mode comes back as soon as the line is in.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace liguang::platform {

class TypedAnswers final {
public:
    TypedAnswers(HANDLE in, DWORD key_mode, DWORD typed_mode) : in_(in), key_mode_(key_mode), typed_mode_(typed_mode) {}

    // The next line typed, in GBK as the game reads its answers, with its
    // line end; a longer line comes in pieces. Empty at the end of input.
    std::string read_line();

private:
    HANDLE in_;
    DWORD key_mode_;
    DWORD typed_mode_;
};

}  // namespace liguang::platform
