// Playing a level on the scripted console: key scripts written as one line,
// repeated and put together, and the progress that decides whether the
// level opens with its story.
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

// A level opens with its story only while it is the next to clear (the
// progress one below it) and stories are not hidden.
struct StoryCase {
    int progress;
    int hide;  // hide_story
    bool told;
};

// The level next to clear, with stories shown and hidden, then every other
// progress with them shown.
inline std::vector<StoryCase> opening_story_cases(int level)
{
    std::vector<StoryCase> cases = {{level - 1, 0, true}, {level - 1, 1, false}};
    for (int progress = 0; progress <= 7; ++progress)
        if (progress != level - 1) cases.push_back({progress, 0, false});
    return cases;
}

}  // namespace liguang::testing
