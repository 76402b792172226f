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
