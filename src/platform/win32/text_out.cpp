/*
 * Writes UTF-8 text to a standard stream, choosing the form by what the stream is. The text
 * becomes UTF-16 with CR LF line ends first; a console takes that directly, while a file or pipe
 * gets it narrowed to a code page. Failures end as false with errno set.
 */
#include "platform/text_out.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/win32/wide.h"

namespace liguang::platform {
namespace {

// Line ends as the console's programs write them.
std::wstring with_crlf(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

// Tells the C library's errno why the last write failed.
bool failed()
{
    // Read before anything else here, since another API call could replace the error of the failed
    // write.
    const DWORD error = GetLastError();
    errno = error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA          ? EPIPE
            : error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC
                                                                          : EIO;
    return false;
}

bool write_all(HANDLE out, const char* bytes, size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        // One call may take only part of the bytes, so the loop goes on from there; a write of
        // nothing counts as failed, or the loop might never end.
        if (!WriteFile(out, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0) return failed();
        bytes += written;
        size -= written;
    }
    return true;
}

}  // namespace

Language system_language()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH ? Language::english : Language::chinese;
}

bool write_text(std::string_view utf8, Stream stream)
{
    HANDLE out = GetStdHandle(stream == Stream::errors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    const std::wstring wide = with_crlf(widen(utf8, utf8_code_page));
    DWORD mode = 0;
    // This call succeeds only on a console, which is how a redirected stream is told apart.
    if (GetConsoleMode(out, &mode)) {
        DWORD written = 0;
        if (WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
            written == wide.size())
            return true;
        return failed();
    }
    // Without a console of its own the program writes in the ANSI code page.
    const UINT console_page = GetConsoleOutputCP();
    const std::string bytes = narrow(wide, console_page != 0 ? console_page : GetACP());
    return write_all(out, bytes.data(), bytes.size());
}

}  // namespace liguang::platform
