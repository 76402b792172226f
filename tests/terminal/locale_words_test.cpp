// What a locale's names mean for the terminal edition: the character set
// the game writes in, and the language of its own words.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/posix/locale_charset.h"
#include "platform/text_out.h"

namespace liguang::platform {
namespace {

TEST(LocaleCharsetTest, EachSystemsNameForTheCharsetsTheGameKnows)
{
    struct Case {
        std::string_view name;
        Charset charset;
        // False when the name is not one the game knows. The charset is then the UTF-8 fallback,
        // so only this flag tells "ISO-8859-1" from a real "UTF-8".
        bool known;
    };
    // Case and hyphens vary between spellings, and GB2312, eucCN and CP936 all count as gbk.
    // "GBK2" must stay unknown: beginning with a known name is not enough.
    const Case cases[] = {
        {"UTF-8", Charset::utf8, true},       {"utf8", Charset::utf8, true},
        {"GBK", Charset::gbk, true},          {"gbk", Charset::gbk, true},
        {"GB18030", Charset::gbk, true},      {"GB2312", Charset::gbk, true},
        {"eucCN", Charset::gbk, true},        {"EUC-CN", Charset::gbk, true},
        {"CP936", Charset::gbk, true},        {"ANSI_X3.4-1968", Charset::utf8, false},
        {"ISO-8859-1", Charset::utf8, false}, {"", Charset::utf8, false},
        {"GBK2", Charset::utf8, false},
    };
    for (const Case& c : cases) {
        const LocaleCharset found = charset_named(c.name);
        EXPECT_EQ(found.charset, c.charset) << c.name;
        EXPECT_EQ(found.known, c.known) << c.name;
        // The name comes back as it was given, even when unknown or empty.
        EXPECT_EQ(found.name, c.name);
    }
}

TEST(WordsLanguageTest, EnglishOnlyForAnEnglishLocale)
{
    struct Case {
        std::string_view locale;
        Language language;
    };
    // "en" must be the whole language part, ended by "_", "." or the end of the name. So "eng"
    // gives Chinese, as do "C", "POSIX" and an empty name.
    const Case cases[] = {
        {"en_US.UTF-8", Language::english},
        {"en_GB", Language::english},
        {"en", Language::english},
        {"en.UTF-8", Language::english},
        {"zh_CN.UTF-8", Language::chinese},
        {"zh_CN.GBK", Language::chinese},
        {"C.UTF-8", Language::chinese},
        {"C", Language::chinese},
        {"POSIX", Language::chinese},
        {"eng", Language::chinese},
        {"", Language::chinese},
    };
    for (const Case& c : cases) EXPECT_EQ(language_of_locale(c.locale), c.language) << c.locale;
}

}  // namespace
}  // namespace liguang::platform
