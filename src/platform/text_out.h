// The program's own words around the game's screens (its help, its version,
// its refusals and notices) on standard output or standard error, in the
// player's character set: on a terminal the locale's (UTF-8, GBK or
// GB18030); on Windows wide characters to a console, which shows them on any
// code page, and the console's code page to a file or a pipe.
#pragma once

#include <string>
#include <string_view>

namespace liguang::platform {

enum class Stream { output, errors };

// Writes UTF-8 text to standard output or standard error; false, with errno
// telling why, when it could not be written.
bool write_text(std::string_view utf8, Stream stream = Stream::output);

enum class Language { chinese, english };

// The language a locale's name asks for: English for "en" and "en_...",
// Chinese for every other name, "C" and "POSIX" included, since the game is
// for Chinese-reading players first.
Language language_of_locale(std::string_view locale_name);

// The language of the program's own words here: the first of LC_ALL,
// LC_MESSAGES and LANG that is set, as a terminal's programs choose; where
// none is set, the system's own language on Windows, Chinese elsewhere.
Language words_language();

// The system's own language, where no locale variable is set: each platform's.
Language system_language();

// The one of two texts (both UTF-8) in the player's language.
inline std::string in_words(std::string_view chinese, std::string_view english)
{
    return std::string(words_language() == Language::english ? english : chinese);
}

}  // namespace liguang::platform
