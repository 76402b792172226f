/*
 * Asks the C library for the locale's character set and sorts its name into GBK, UTF-8 or unknown,
 * the last shown as UTF-8.
 */
#include "platform/posix/locale_charset.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>

namespace liguang::platform {
namespace {

bool same_without_case(std::string_view a, std::string_view b)
{
    // Both ends are given, so lengths must match too: "GBK" is not "GBK2". The casts keep tolower
    // from getting a negative value.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

constexpr std::array<std::string_view, 2> utf8_names{"UTF-8", "UTF8"};
constexpr std::array<std::string_view, 6> gbk_names{"GBK", "GB18030", "GB2312", "eucCN", "EUC-CN", "CP936"};

bool among(std::string_view name, const auto& names)
{
    return std::any_of(names.begin(), names.end(),
                       [name](std::string_view known) { return same_without_case(name, known); });
}

}  // namespace

LocaleCharset charset_named(std::string_view name)
{
    if (among(name, gbk_names)) return {Charset::gbk, true, std::string(name)};
    return {Charset::utf8, among(name, utf8_names), std::string(name)};
}

LocaleCharset locale_charset()
{
    // Must come first: until then the program runs in the "C" locale, and nl_langinfo would name
    // that one's character set.
    std::setlocale(LC_ALL, "");
    return charset_named(nl_langinfo(CODESET));
}

}  // namespace liguang::platform
