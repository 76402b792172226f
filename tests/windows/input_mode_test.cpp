// The console input modes the game reads the keyboard in, from the modes a
// player's console may have when the game starts.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/input_mode.h"

namespace liguang::platform {
namespace {

// Checks how key_mode and typed_mode each derive a console mode from the one the player started
// with. Of the player's bits only insert mode carries over, and the extended flag is set whatever
// the start. The typed mode is the key mode plus the three line-editing bits.
constexpr DWORD console_default = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                  ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS | 0x100;

TEST(InputMode, KeysReachTheGameUntouchedAndAnswersAreEditedByTheConsole)
{
    struct Case {
        const char* player;
        DWORD mode;
        DWORD keys, typed;
    };
    // Windows heeds a cleared quick-edit bit only when the extended flag is given with it, so the
    // flag is expected even from a mode of 0.
    const DWORD key_base = ENABLE_EXTENDED_FLAGS;
    const DWORD line = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    // From 0x1f7, keys give 0xa0 (extended and insert) and typed answers 0xa7. From 0 they give
    // 0x80 and 0x87.
    const Case cases[] = {
        {"the console's default (0x1f7)", console_default, key_base | ENABLE_INSERT_MODE,
         key_base | ENABLE_INSERT_MODE | line},
        {"insert mode off", console_default & ~DWORD{ENABLE_INSERT_MODE}, key_base, key_base | line},
        {"a shell's raw mode with terminal input", ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_WINDOW_INPUT, key_base,
         key_base | line},
        {"nothing set", 0, key_base, key_base | line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        EXPECT_EQ(key_mode(c.mode), c.keys);
        EXPECT_EQ(typed_mode(c.mode), c.typed);
        for (DWORD off : {DWORD{ENABLE_LINE_INPUT}, DWORD{ENABLE_PROCESSED_INPUT}, DWORD{ENABLE_QUICK_EDIT_MODE},
                          DWORD{ENABLE_MOUSE_INPUT}, DWORD{ENABLE_VIRTUAL_TERMINAL_INPUT}})
            EXPECT_EQ(key_mode(c.mode) & off, 0u) << "bit " << off << " stays off while keys are read";
        // With quick edit on, a mouse click would start a selection and hold up the output, so it
        // stays off while typing too.
        EXPECT_EQ(typed_mode(c.mode) & ENABLE_QUICK_EDIT_MODE, 0u);
    }
}

}  // namespace
}  // namespace liguang::platform
