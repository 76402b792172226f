// The input pump's wait: the player's bytes, the wake-ups, and a keys'
// descriptor that cannot be waited on, which is the end of input and never
// keys to read (a read there could block for ever).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/input_wait.h"

namespace liguang::testing {
namespace {

using platform::InputReady;
using platform::wait_for_input;

// Two pipes: the wake pipe and the player's keys.
class InputWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(wake), 0);
        ASSERT_EQ(pipe(keys), 0);
    }
    void TearDown() override
    {
        for (int fd : {wake[0], wake[1], keys[0], keys[1]})
            if (fd >= 0) close(fd);
    }
    static void expect_ready(const InputReady& ready, bool woken, bool has_keys, bool keys_failed)
    {
        EXPECT_FALSE(ready.interrupted);
        EXPECT_EQ(ready.woken, woken);
        EXPECT_EQ(ready.keys, has_keys);
        EXPECT_EQ(ready.keys_failed, keys_failed);
    }
    int wake[2] = {-1, -1};
    int keys[2] = {-1, -1};
};

TEST_F(InputWaitTest, NothingCameWithinTheTime)
{
    expect_ready(wait_for_input(wake[0], keys[0], 0), false, false, false);
}

TEST_F(InputWaitTest, TellsWhatCame)
{
    ASSERT_EQ(write(keys[1], "q", 1), 1);
    expect_ready(wait_for_input(wake[0], keys[0], 0), false, true, false);
    ASSERT_EQ(write(wake[1], "w", 1), 1);
    expect_ready(wait_for_input(wake[0], keys[0], 0), true, true, false);
    expect_ready(wait_for_input(wake[0], -1, 0), true, false, false);
}

TEST_F(InputWaitTest, TheEndOfTheKeysIsForAReadToTell)
{
    close(keys[1]);
    keys[1] = -1;
    expect_ready(wait_for_input(wake[0], keys[0], 0), false, true, false);
}

TEST_F(InputWaitTest, AKeysDescriptorThatCannotBeWaitedOnFails)
{
    const int closed = keys[0];
    close(closed);
    keys[0] = -1;
    expect_ready(wait_for_input(wake[0], closed, 0), false, false, true);
}

}  // namespace
}  // namespace liguang::testing
