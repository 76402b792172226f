// The locales the game suggests where the terminal's character set is not
// one it can write: named here alone, for the help and the notices.
#pragma once

#include <string_view>

namespace liguang::platform {

inline constexpr std::string_view suggested_locales = "LANG=zh_CN.UTF-8 / LANG=zh_CN.GBK / LANG=en_US.UTF-8";
inline constexpr std::string_view suggested_locale = "LANG=zh_CN.UTF-8";

}  // namespace liguang::platform
