// The character set the terminal shows, as the locale names it.
#pragma once

#include <string>
#include <string_view>

#include "platform/ansi/screen_writer.h"

namespace liguang::platform {

struct LocaleCharset {
    Charset charset = Charset::utf8;
    // The game knows it: UTF-8, or one of the names of GBK and its kin.
    bool known = false;
    // As the locale names it, for the notice when it is not known.
    std::string name;
};

// What a character set's name means for the game, compared without case:
// UTF-8 ("UTF-8", "utf8"), or GBK for the names each system gives GBK,
// GB18030 and GB2312 ("GBK", "GB18030", "GB2312", "eucCN", "EUC-CN",
// "CP936"); any other name is not known and gets UTF-8.
LocaleCharset charset_named(std::string_view name);

// The character set of the locale the environment sets (LC_ALL, LC_CTYPE,
// LANG), which the program takes on.
LocaleCharset locale_charset();

}  // namespace liguang::platform
