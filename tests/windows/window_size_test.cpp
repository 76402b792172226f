// The console grows at start-up until level 7 fits: 80 columns by 32 rows.
#include <gtest/gtest.h>

#include "platform/win32/window_size.h"

namespace liguang::platform {
namespace {

// A layout is the buffer's columns and rows, then the window's left, top, width and height. The
// two numbers after it are the largest window the screen can show, which caps the window but not
// the buffer: with 70 x 30 the buffer still becomes 80 x 32. Larger sizes are never shrunk. The
// window must stay inside the buffer: at top 275 a height of 32 would end at row 307 of 300, so
// top becomes 268, and in 90 columns a width of 80 allows a left of at most 10.
TEST(ConsoleLayout, GrowsToWhatTheLargestLevelNeedsAndNoFurther)
{
    struct Case {
        const char* what;
        ConsoleLayout now;
        int largest_columns, largest_rows;
        ConsoleLayout next;
    };
    // clang-format off
    const Case cases[] = {
        {"the classic console: a long buffer, a 25-row window",
         {80, 300, {0, 0, 80, 25}}, 200, 60, {80, 300, {0, 0, 80, 32}}},
        {"a small buffer grows with its window",
         {60, 20, {0, 0, 60, 20}}, 200, 60, {80, 32, {0, 0, 80, 32}}},
        {"a screen too small for 80 x 32 gets the largest window it can show",
         {60, 20, {0, 0, 60, 20}}, 70, 30, {80, 32, {0, 0, 70, 30}}},
        {"a console already large enough stays as it is",
         {120, 9001, {0, 40, 120, 40}}, 200, 60, {120, 9001, {0, 40, 120, 40}}},
        {"a window at the end of the buffer grows upwards",
         {80, 300, {0, 275, 80, 25}}, 200, 60, {80, 300, {0, 268, 80, 32}}},
        {"a window scrolled sideways moves back to stay in the buffer",
         {90, 300, {30, 0, 60, 32}}, 200, 60, {90, 300, {10, 0, 80, 32}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ConsoleLayout next = grown(c.now, c.largest_columns, c.largest_rows);
        // Compared field by field, so that a failure names the value that is off.
        EXPECT_EQ(next.buffer_columns, c.next.buffer_columns) << c.what;
        EXPECT_EQ(next.buffer_rows, c.next.buffer_rows) << c.what;
        EXPECT_EQ(next.window.left, c.next.window.left) << c.what;
        EXPECT_EQ(next.window.top, c.next.window.top) << c.what;
        EXPECT_EQ(next.window.width, c.next.window.width) << c.what;
        EXPECT_EQ(next.window.height, c.next.window.height) << c.what;
    }
}

}  // namespace
}  // namespace liguang::platform
