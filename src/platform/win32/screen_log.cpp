/*
 * Stores drawn text as runs of one attribute and follows where the console's cursor would stand
 * after it. add extends both together, so reach answers from the running totals while the width
 * stays the same and replays the pieces only when it changes. needs is a reach at width 0, so the
 * next reach at a real width replays them again.
 */
#include "platform/win32/screen_log.h"

#include <algorithm>

#include "platform/wide_characters.h"

namespace liguang::platform {

void ScreenLog::clear()
{
    pieces_.clear();
    row_ = column_ = widest_ = 0;
}

void ScreenLog::add(std::uint16_t attr, std::wstring_view text)
{
    if (text.empty()) return;
    if (!pieces_.empty() && pieces_.back().attr == attr)
        pieces_.back().text.append(text);
    else
        pieces_.push_back({attr, std::wstring(text)});
    advance(text);
}

int ScreenLog::width_of(wchar_t c) const
{
    if (c < 0x80) return 1;
    if (drawn_wide(static_cast<char32_t>(c))) return 2;
    return symbols_wide_ ? 2 : 1;
}

void ScreenLog::advance(std::wstring_view text)
{
    for (wchar_t c : text) {
        if (c == L'\n') {
            ++row_;
            column_ = 0;
            continue;
        }
        const int width = width_of(c);
        // A wide character that does not fit goes to the next line.
        if (width_ > 0 && column_ + width > width_) {
            // With width 80 and the cursor at column 79, a two-column character starts the next
            // row and leaves the cursor at column 2.
            ++row_;
            column_ = 0;
        }
        column_ += width;
        widest_ = std::max(widest_, column_);
        // The console's cursor leaves a full line at once.
        if (width_ > 0 && column_ == width_) {
            ++row_;
            column_ = 0;
        }
    }
}

Reach ScreenLog::reach(int columns)
{
    if (columns != width_) {
        width_ = columns;
        row_ = column_ = widest_ = 0;
        for (const Piece& piece : pieces_) advance(piece.text);
    }
    return {row_ + 1, widest_};
}

// A width of 0 wraps nothing.
Reach ScreenLog::needs() { return reach(0); }

}  // namespace liguang::platform
