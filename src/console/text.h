// Game texts are written in the sources as UTF-8 and reach the console as GBK.
#pragma once

#include <string>
#include <string_view>

namespace liguang {

// The GBK bytes of a UTF-8 text, converted once and kept.
const std::string& gbk(std::string_view utf8);

// A GBK lead byte: the first of the two bytes of a Chinese character.
constexpr bool is_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace liguang
