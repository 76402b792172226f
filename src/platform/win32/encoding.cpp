// GBK, UTF-8 and UTF-16 through the Windows code-page tables.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/win32/wide.h"

namespace liguang::platform {

// Converts in two passes: the first call, given no buffer, only returns the length, and the second
// fills a string of exactly that size.
std::wstring widen(std::string_view bytes, unsigned code_page)
{
    // The Windows conversion treats a length of 0 as an error, so empty text never reaches it.
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view wide, unsigned code_page)
{
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // Both trailing null arguments are required for UTF-8, where the call fails if either is set.
    int length = WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(code_page, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring gbk_to_wide(std::string_view gbk)
{
    std::string checked(gbk);
    for (size_t i = 0; i < checked.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(checked[i]);
        // Only a byte standing where a character starts is replaced: a lone 0x80 becomes '?', but
        // in 0x81 0x80 the second byte is skipped as part of its pair.
        if (byte == 0x80 || byte == 0xFF)
            checked[i] = '?';
        else if (is_gbk_lead(byte))
            ++i;
    }
    return widen(checked, gbk_code_page);
}

std::wstring GbkDecoder::decode(std::string_view gbk)
{
    held_.append(gbk);
    // Find where the last whole character ends.
    size_t whole = 0;
    for (size_t i = 0; i < held_.size();) {
        size_t width = is_gbk_lead(static_cast<unsigned char>(held_[i])) ? 2 : 1;
        // A lead byte without its partner stays in held_ for the next call: 'A' 0xD6 yields "A",
        // and a following 0xD0 completes 中.
        if (i + width > held_.size()) break;
        i += width;
        whole = i;
    }
    std::wstring wide = gbk_to_wide(std::string_view(held_).substr(0, whole));
    held_.erase(0, whole);
    return wide;
}

std::string utf8_to_gbk(std::string_view utf8) { return narrow(widen(utf8, utf8_code_page), gbk_code_page); }
std::string gbk_to_utf8(std::string_view gbk) { return narrow(gbk_to_wide(gbk), utf8_code_page); }

}  // namespace liguang::platform
