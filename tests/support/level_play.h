// Key scripts for playing on the scripted console: written as one line,
// repeated and put together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace liguang::testing {

// Key events in order, each a set of keys held together ("D", "D+S", ...).
using Keys = std::vector<std::string>;

// "S*8 Enter D+S" gives eight S presses, Enter, then D and S held together.
inline Keys keys(std::string_view script)
{
    Keys events;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find(' ', start);
        if (end == std::string_view::npos) end = script.size();
        std::string token(script.substr(start, end - start));
        size_t star = token.rfind('*');
        int times = 1;
        if (star != std::string::npos && star > 0) {
            times = std::stoi(token.substr(star + 1));
            token.resize(star);
        }
        if (!token.empty()) events.insert(events.end(), static_cast<size_t>(times), token);
        start = end + 1;
    }
    return events;
}

inline Keys repeat(const std::string& event, int times) { return Keys(static_cast<size_t>(times), event); }

// One script, then the next.
inline Keys operator+(Keys first, const Keys& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

}  // namespace liguang::testing
