#include "text/typed.h"

#include <charconv>
#include <cstddef>

#include "text/services.h"

namespace liguang {
namespace {

// The most bytes one answer takes from the input, and the longest word kept
// of it: a save code has four characters, a door code three.
constexpr int answer_byte_limit = 4096;
constexpr size_t word_limit = 64;

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_backspace(int c) { return c == 0x08 || c == 0x7F; }
bool is_control(int c) { return c < 0x20 || c == 0x7F; }

constexpr int end_of_input = -1;

// The bytes typed, one at a time, as one stream across the console's reads:
// what an answer leaves of a line stays with the console for the next one.
class TypedBytes {
public:
    explicit TypedBytes(Console& handle) : handle_(handle) {}
    TypedBytes(const TypedBytes&) = delete;
    TypedBytes& operator=(const TypedBytes&) = delete;
    ~TypedBytes() { handle_.type_ahead().erase(0, used_); }

    // The next byte (0..255), left in place; end_of_input once the input
    // has ended.
    int next()
    {
        std::string& rest = handle_.type_ahead();
        // Once the input has ended (Ctrl+D on a terminal) this answer reads
        // no more: a line typed after it is the next answer's.
        if (used_ == rest.size() && !ended_) {
            rest = handle_.read_line();
            used_ = 0;
            ended_ = rest.empty();
        }
        return used_ < rest.size() ? static_cast<unsigned char>(rest[used_]) : end_of_input;
    }
    // Takes the next byte; end_of_input once the input has ended.
    int take()
    {
        const int c = next();
        if (c != end_of_input) ++used_;
        return c;
    }

private:
    Console& handle_;
    std::size_t used_ = 0;
    bool ended_ = false;
};

// The next word typed, as the player meant it: control characters (a Ctrl+Z
// pressed by habit) are dropped and Backspace takes back the character
// before it. The space or line end after the word stays in the input.
std::string next_word(TypedBytes& source)
{
    std::string word;
    for (int budget = answer_byte_limit; budget > 0; --budget) {
        const int c = source.next();
        if (c == end_of_input) break;
        if (is_space(c) && !word.empty()) break;
        source.take();
        if (is_backspace(c)) {
            if (!word.empty()) word.pop_back();
        } else if (!is_control(c) && !is_space(c) && word.size() < word_limit) {
            word += static_cast<char>(c);
        }
    }
    return word;
}

void drop_rest_of_line(TypedBytes& source)
{
    for (int budget = answer_byte_limit; budget > 0; --budget) {
        const int c = source.take();
        if (c == end_of_input || c == '\n') return;
    }
}

}  // namespace

std::string read_word(Console& handle)
{
    TypedBytes source(handle);
    return next_word(source);
}

int read_number(Console& handle, bool& ok)
{
    TypedBytes source(handle);
    const std::string word = next_word(source);
    const char* first = word.data();
    const char* last = first + word.size();
    // A plus sign is taken, as by a formatted read.
    if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    ok = error == std::errc() && end != first;
    if (!ok) number = 0;
    drop_rest_of_line(source);
    return number;
}

}  // namespace liguang
