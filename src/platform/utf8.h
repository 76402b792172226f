// One Unicode code point written as UTF-8, and read back.
//
// The rule for bad bytes, the same everywhere UTF-8 is read: a sequence is
// valid when its lead byte is C2..F4, it has every trail byte (80..BF) its
// lead byte asks for, it is the shortest form of its code point, and the
// point is neither a surrogate (D800..DFFF) nor above 10FFFF. Anything else
// is one bad byte: U+FFFD, length 1, and reading goes on at the next byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace liguang::platform {

inline void append_utf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

constexpr char32_t replacement_character = 0xFFFD;

constexpr bool is_utf8_trail(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes a sequence that starts with this byte has in all: 1 for ASCII,
// 2..4 for a lead byte C2..F4, 0 for a byte no sequence starts with.
constexpr std::size_t utf8_length_from_lead(unsigned char byte)
{
    if (byte < 0x80) return 1;
    if (byte < 0xC2 || byte > 0xF4) return 0;
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
}

struct Utf8Point {
    char32_t point;
    std::size_t length;
    bool valid;
};

// The first code point of a text (which must not be empty), by the rule above.
constexpr Utf8Point decode_utf8(std::string_view text)
{
    constexpr Utf8Point bad{replacement_character, 1, false};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8_length_from_lead(lead);
    if (length == 1) return {lead, 1, true};
    if (length == 0 || length > text.size()) return bad;
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (!is_utf8_trail(next)) return bad;
        point = point << 6 | (next & 0x3F);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < shortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return bad;
    return {point, length, true};
}

// The code points of a text, each bad byte counting as one.
constexpr std::size_t utf8_code_points(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += decode_utf8(text.substr(at)).length) ++count;
    return count;
}

// Backspace over a UTF-8 text: takes away its last character, trail bytes
// and all (one byte when the last is a bad one).
inline void erase_last_character(std::string& text)
{
    if (text.empty()) return;
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && is_utf8_trail(static_cast<unsigned char>(text[start]))) --start;
    if (decode_utf8(std::string_view(text).substr(start)).length != text.size() - start) start = text.size() - 1;
    text.erase(start);
}

}  // namespace liguang::platform
