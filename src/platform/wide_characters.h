// Which characters every terminal and console draws two columns wide:
// Chinese characters and the full-width forms. The other characters of GBK
// ("◎", "·", "…", Greek, box drawing) are two columns on the Chinese
// Windows console but one on most terminals, and need a space after them
// there to keep the console's layout.
#pragma once

#include <algorithm>
#include <iterator>

namespace liguang::platform {

inline bool drawn_wide(char32_t point)
{
    struct Range {
        char32_t first, last;
    };
    static constexpr Range wide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
        {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    };
    return std::any_of(std::begin(wide), std::end(wide),
                       [point](const Range& r) { return point >= r.first && point <= r.last; });
}

}  // namespace liguang::platform
