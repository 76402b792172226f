// The Windows console backend, made with the source of the console's
// process list (the tests give one of their own).
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/win32/closing_wait.h"

namespace liguang::platform {

std::unique_ptr<Console> open_windows_console(ConsoleProcesses processes);

}  // namespace liguang::platform
