// The Windows console backend, made with the source of the console's
// process list and the way to its colour table (the tests give their own).
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/win32/closing_wait.h"
#include "platform/win32/palette.h"

namespace liguang::platform {

std::unique_ptr<Console> open_windows_console(ConsoleProcesses processes, const ColourTables& tables = {});

}  // namespace liguang::platform
