// Game texts are written in the sources as UTF-8 and reach the console as GBK.
#pragma once

#include <string>
#include <string_view>

#include "platform/cells.h"

namespace liguang {

// The GBK bytes of a UTF-8 text, converted once and kept.
const std::string& gbk(std::string_view utf8);

// A GBK lead byte: the first of the two bytes of a Chinese character.
using platform::is_gbk_lead;

}  // namespace liguang
