// Helpers for playing a level on the scripted console: key scripts written
// as one line and put together, the player's cell on a drawn frame, and the
// rows a narration shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "levels/frame.h"
#include "scripted_console.h"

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

// The cell where "我" stands on a frame whose grid starts at screen row
// `top`; {-1, -1} when the frame shows no player.
inline Pos player_on(const Screen& frame, int top)
{
    for (int r = top; r < frame.height(); ++r) {
        int col = frame.find(r, "我");
        if (col >= 0) return {r - top, col / 2};
    }
    return {-1, -1};
}

// The rows a narration shows on the screen: one per line break, the pause
// marks not shown.
inline std::vector<std::string> shown(std::string_view narration)
{
    std::vector<std::string> rows(1);
    for (char c : narration) {
        if (c == ' ')
            rows.emplace_back();
        else if (c != '*')
            rows.back() += c;
    }
    return rows;
}

// Whether the screen starts with the rows of the narration.
inline bool shows(const Screen& screen, std::string_view narration)
{
    const std::vector<std::string> rows = shown(narration);
    for (size_t r = 0; r < rows.size(); ++r)
        if (screen.row(static_cast<int>(r)) != rows[r]) return false;
    return true;
}

}  // namespace liguang::testing
