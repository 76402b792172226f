// GBK without a C library converter: a double-byte character's code point
// from a table made at build time, and the way back.
#pragma once

#include <cstddef>
#include <string>

#include "platform/cells.h"

namespace liguang::platform {

constexpr int gbk_first_lead = 0x81;
constexpr int gbk_leads = 0xFE - 0x81 + 1;
constexpr int gbk_first_trail = 0x40;
constexpr int gbk_trails = 0xFE - 0x40 + 1;
constexpr int gbk_cells = gbk_leads * gbk_trails;
// The table as gbk_table.py packs it for the download; unpacked on first use.
// Only declared here: clang-tidy takes the declarations for definitions.
// NOLINTBEGIN(bugprone-dynamic-static-initializers)
extern const unsigned char gbk_packed[];
extern const std::size_t gbk_packed_size;
// NOLINTEND(bugprone-dynamic-static-initializers)

// The code point of a lead and trail byte; 0 when GBK has no such character.
char32_t gbk_pair(unsigned char lead, unsigned char trail);
// The GBK bytes of a code point; empty when GBK has no such character.
std::string gbk_of(char32_t point);

}  // namespace liguang::platform
