/*
 * Turns console input events into the key codes of the watch screen. next takes one event at a
 * time and waits on until a usable key comes or the time is up, giving 0 then.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/watch_keys.h"

namespace liguang::platform {
namespace {

class ConsoleWatchKeys : public WatchKeys {
public:
    explicit ConsoleWatchKeys(HANDLE in) : in_(in) {}

    int next(int timeout_ms) override
    {
        const DWORD start = GetTickCount();
        for (;;) {
            // Unsigned subtraction stays right when the tick count wraps to zero. Time is counted
            // from the start of the call, so skipped events do not extend the wait.
            const DWORD spent = GetTickCount() - start;
            const DWORD left = spent >= static_cast<DWORD>(timeout_ms) ? 0 : static_cast<DWORD>(timeout_ms) - spent;
            if (WaitForSingleObject(in_, left) != WAIT_OBJECT_0) return 0;
            INPUT_RECORD record;
            DWORD count = 0;
            if (!ReadConsoleInputW(in_, &record, 1, &count)) return 'q';
            // Key releases, mouse and resize events also wake the wait; they are read and dropped
            // here.
            if (count != 1 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
            const WORD vk = record.Event.KeyEvent.wVirtualKeyCode;
            if (vk == VK_HOME) return watch_home;
            if (vk == VK_END) return watch_end;
            const wchar_t typed = record.Event.KeyEvent.uChar.UnicodeChar;
            // The unshifted plus and a capital Q, as in the terminal.
            if (typed == L'=') return '+';
            if (typed == L'Q') return 'q';
            // Keys without a character, such as Shift, give 0 and are passed over, as is anything
            // beyond ASCII.
            if (typed > 0 && typed < 0x80) return static_cast<int>(typed);
        }
    }

private:
    HANDLE in_;
};

}  // namespace

std::unique_ptr<WatchKeys> open_watch_keys(Console&)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) return nullptr;
    return std::make_unique<ConsoleWatchKeys>(in);
}

}  // namespace liguang::platform
