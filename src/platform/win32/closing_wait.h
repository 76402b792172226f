// A game started on its own (double-clicked) owns its console, which closes
// with it: a fatal message would be gone before it can be read. Such a game
// asks for a key before it ends with status 1; from a shell it ends at once.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <functional>
#include <vector>

namespace liguang::platform {

// The processes attached to the game's console.
using ConsoleProcesses = std::function<std::vector<DWORD>()>;

// The console's processes as GetConsoleProcessList tells them.
std::vector<DWORD> console_processes();
// Is the game the only program of its console? Nothing known: no.
bool owns_console(const std::vector<DWORD>& processes);
// Says "按任意键退出" on a line of its own and waits for one key press.
void wait_before_closing(HANDLE in, HANDLE out);

}  // namespace liguang::platform
