/*
 * Lists the console's processes, so that a caller can tell whether the game is alone there, and
 * holds the console for a key press.
 */
#include "platform/win32/closing_wait.h"

#include <string>

namespace liguang::platform {
namespace {

constexpr DWORD few_processes = 8;

}  // namespace

std::vector<DWORD> console_processes()
{
    std::vector<DWORD> processes(few_processes);
    DWORD count = GetConsoleProcessList(processes.data(), few_processes);
    // A count above the room given means the list was not stored: with 12 processes it grows to 12
    // and is asked for again.
    if (count > few_processes) {
        processes.resize(count);
        count = GetConsoleProcessList(processes.data(), count);
    }
    // A failed call gives 0, and a list that outgrew its room again is dropped; owns_console then
    // says no.
    processes.resize(count <= processes.size() ? count : 0);
    return processes;
}

bool owns_console(const std::vector<DWORD>& processes) { return processes.size() == 1; }

void wait_before_closing(HANDLE in, HANDLE out)
{
    const std::wstring prompt = L"\n按任意键退出";
    DWORD done = 0;
    SetConsoleTextAttribute(out, 7);
    WriteConsoleW(out, prompt.data(), static_cast<DWORD>(prompt.size()), &done, nullptr);
    for (;;) {
        INPUT_RECORD record;
        DWORD count = 0;
        // Input that can no longer be read ends the wait.
        if (!ReadConsoleInputW(in, &record, 1, &count) || count == 0) return;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (record.EventType == KEY_EVENT && key.bKeyDown && key.wVirtualKeyCode != VK_SHIFT &&
            key.wVirtualKeyCode != VK_CONTROL && key.wVirtualKeyCode != VK_MENU)
            return;
    }
}

}  // namespace liguang::platform
