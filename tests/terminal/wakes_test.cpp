// The signals that wake the terminal's game: each says which it was, so a
// window changed and back is not taken for a child's end.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/posix/restore.h"

namespace liguang::testing {
namespace {

using platform::take_wakes;
using platform::Wakes;

void expect_wakes(const Wakes& seen, bool window, bool child, bool continued)
{
    EXPECT_EQ(seen.window, window);
    EXPECT_EQ(seen.child, child);
    EXPECT_EQ(seen.continued, continued);
}

TEST(Wakes, EachSignalTellsItsOwnWake)
{
    platform::install_signal_handlers();
    take_wakes();
    struct Case {
        const char* name;
        int signal_number;
        bool window, child, continued;
    };
    const Case cases[] = {
        {"window change", SIGWINCH, true, false, false},
        {"child's end", SIGCHLD, false, true, false},
        {"continue", SIGCONT, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::raise(c.signal_number);
        expect_wakes(take_wakes(), c.window, c.child, c.continued);
    }
}

TEST(Wakes, EverythingSinceTheLastLookIsToldOnce)
{
    platform::install_signal_handlers();
    take_wakes();
    // A window made small and large again, and a child that ended between.
    std::raise(SIGWINCH);
    std::raise(SIGCHLD);
    std::raise(SIGWINCH);
    expect_wakes(take_wakes(), true, true, false);
    expect_wakes(take_wakes(), false, false, false);
}

}  // namespace
}  // namespace liguang::testing
