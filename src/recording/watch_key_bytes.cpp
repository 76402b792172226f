/*
 * Turns raw terminal bytes into the watcher's keys in one pass. A plain byte goes straight to the
 * key table; an escape sequence is measured to its final byte and decoded when that byte is 'u',
 * else dropped whole. Both paths end in the same table, where 0 means no key and adds nothing to
 * the result. Nothing is kept between calls.
 */
#include "recording/watch_key_bytes.h"

#include <charconv>

namespace liguang::recording {
namespace {

constexpr char ctrl_c = 3;
constexpr int kitty_ctrl_bit = 4;
constexpr int kitty_release = 3;

char watch_key(int code, bool ctrl)
{
    // With Ctrl held only C counts, so Ctrl+Q does not quit as a plain q does.
    if (ctrl) return code == 'c' || code == 'C' ? ctrl_c : 0;
    switch (code) {
    case ' ': return ' ';
    case '+':
    case '=': return '+';
    case '-': return '-';
    case '.': return '.';
    case 'q':
    case 'Q': return 'q';
    case ctrl_c: return ctrl_c;
    default: return 0;
    }
}

int number_at(std::string_view text, std::size_t& at)
{
    int value = 0;
    // On digits too many for an int, from_chars still moves past them, and the answer is 0; with
    // no digit at all, `at` stays where it was.
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    at = static_cast<std::size_t>(end - text.data());
    return error == std::errc{} ? value : 0;
}

// A kitty report's parameters "code[:alternates][;mods[:event]]".
char kitty_key(std::string_view parameters)
{
    std::size_t at = 0;
    const int code = number_at(parameters, at);
    int mods = 1;
    int event = 1;
    // "99;5:3" gives code 99, mods 5, event 3: a release, so no key. Alternates after the code are
    // passed over, since the search goes straight to the semicolon.
    const std::size_t semicolon = parameters.find(';');
    if (semicolon != std::string_view::npos) {
        at = semicolon + 1;
        mods = number_at(parameters, at);
        if (at < parameters.size() && parameters[at] == ':') {
            ++at;
            event = number_at(parameters, at);
        }
    }
    if (event == kitty_release) return 0;
    // The number sent is one more than the modifier bits: 5 - 1 = 4 is Ctrl. An unreadable number
    // comes back as 0, and without the test for more than 1 it would become -1, which has every
    // bit set.
    return watch_key(code, mods > 1 && ((mods - 1) & kitty_ctrl_bit) != 0);
}

}  // namespace

std::string watch_keys_in(std::string_view bytes)
{
    std::string keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // An ESC that opens no sequence lands here too; the table does not know it, and the byte
        // after it is read as a key of its own.
        if (bytes[i] != '\x1b' || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            if (const char key = watch_key(static_cast<unsigned char>(bytes[i]), false)) keys += key;
            continue;
        }
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        if (end < bytes.size() && bytes[end] == 'u') {
            if (const char key = kitty_key(bytes.substr(i + 2, end - i - 2))) keys += key;
        }
        // The loop's own ++i then steps past the final byte. In a sequence without one, `end` is
        // the size and the loop ends.
        i = end;
    }
    return keys;
}

}  // namespace liguang::recording
