// Text for the Windows API: UTF-16 from and to the game's byte encodings.
#pragma once

#include <string>
#include <string_view>

namespace liguang::platform {

constexpr unsigned gbk_code_page = 936;
constexpr unsigned utf8_code_page = 65001;

// Bytes in a code page to UTF-16, and back; what cannot be converted
// becomes the code page's default character.
std::wstring widen(std::string_view bytes, unsigned code_page);
std::string narrow(std::wstring_view wide, unsigned code_page);

// GBK to UTF-16. The bytes 0x80 and 0xFF start no GBK character (code page
// 936 would make them the euro sign and a private-use character): they
// become '?', as any other byte that is not GBK.
std::wstring gbk_to_wide(std::string_view gbk);

// Turns GBK written in pieces into UTF-16. A lead byte that arrives alone
// is held until its trail byte comes with the next piece.
class GbkDecoder {
public:
    std::wstring decode(std::string_view gbk);
    // Forgets a held lead byte (the screen it belonged to is gone).
    void reset() { held_.clear(); }

private:
    std::string held_;
};

}  // namespace liguang::platform
