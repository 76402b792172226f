#include "platform/win32/typed_answers.h"

#include "platform/win32/wide.h"

namespace liguang::platform {
namespace {

// The most characters one read takes; a longer line comes in pieces.
constexpr DWORD read_limit = 256;

}  // namespace

std::string TypedAnswers::read_line()
{
    wchar_t typed[read_limit];
    DWORD count = 0;
    SetConsoleMode(in_, typed_mode_);
    const BOOL read = ReadConsoleW(in_, typed, read_limit, &count, nullptr);
    SetConsoleMode(in_, key_mode_);
    if (!read || count == 0) return std::string();
    return narrow(std::wstring_view(typed, count), gbk_code_page);
}

}  // namespace liguang::platform
