// Which language the program's own words are in.
#include <cstdlib>
#include <string_view>

#include "platform/text_out.h"

namespace liguang::platform {

Language language_of_locale(std::string_view name)
{
    // "en", "en_US" and "en.UTF-8" count as English; "eng" does not, and like every other name
    // gives Chinese.
    const bool english = name.substr(0, 2) == "en" && (name.size() == 2 || name[2] == '_' || name[2] == '.');
    return english ? Language::english : Language::chinese;
}

Language words_language()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides alone; later ones are not looked
        // at.
        if (value != nullptr && *value != '\0') return language_of_locale(value);
    }
    return system_language();
}

}  // namespace liguang::platform
