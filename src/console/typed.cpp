#include "console/typed.h"

#include <charconv>
#include <istream>

#include "console/services.h"

namespace liguang {
namespace {

// The most bytes one answer takes from the input, and the longest word kept
// of it: a save code has four characters, a door code three.
constexpr int answer_byte_limit = 4096;
constexpr size_t word_limit = 64;

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_backspace(int c) { return c == 0x08 || c == 0x7F; }
bool is_control(int c) { return c < 0x20 || c == 0x7F; }

// The next word typed, as the player meant it: control characters (a Ctrl+Z
// pressed by habit) are dropped and Backspace takes back the character
// before it. The space or line end after the word stays in the input.
std::string next_word(std::istream& in)
{
    std::streambuf& source = *in.rdbuf();
    std::string word;
    for (int budget = answer_byte_limit; budget > 0; --budget) {
        const int c = source.sgetc();
        if (c == std::char_traits<char>::eof()) break;
        if (is_space(c) && !word.empty()) break;
        source.sbumpc();
        if (is_backspace(c)) {
            if (!word.empty()) word.pop_back();
        } else if (!is_control(c) && !is_space(c) && word.size() < word_limit) {
            word += static_cast<char>(c);
        }
    }
    return word;
}

void drop_rest_of_line(std::istream& in)
{
    std::streambuf& source = *in.rdbuf();
    for (int budget = answer_byte_limit; budget > 0; --budget) {
        const int c = source.sbumpc();
        if (c == std::char_traits<char>::eof() || c == '\n') return;
    }
}

}  // namespace

std::string read_word(Console& handle) { return next_word(handle.input()); }

int read_number(Console& handle, bool& ok)
{
    std::istream& in = handle.input();
    const std::string word = next_word(in);
    const char* first = word.data();
    const char* last = first + word.size();
    // A plus sign is taken, as by a formatted read.
    if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    ok = error == std::errc() && end != first;
    if (!ok) number = 0;
    drop_rest_of_line(in);
    return number;
}

}  // namespace liguang
