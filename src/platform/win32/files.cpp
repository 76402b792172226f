#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/console.h"
#include "platform/win32/wide.h"

namespace liguang::platform {

// MoveFileEx swaps the new file in for the old one in one step; paths are
// in the ANSI code page, as the C runtime's file functions take them.
bool replace_file(const std::string& from, const std::string& to)
{
    std::wstring source = widen(from, CP_ACP);
    std::wstring target = widen(to, CP_ACP);
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace liguang::platform
