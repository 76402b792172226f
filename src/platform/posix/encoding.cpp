// GBK <-> UTF-8 with iconv, for the POSIX builds.
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace liguang::platform {
namespace {

std::string convert(std::string_view in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    // Without a converter for this pair the text passes through unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    // Only a first guess, which the E2BIG branch doubles as needed: 10 bytes of GBK get 28, and
    // five two-byte characters need 15 in UTF-8.
    std::string out(in.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    while (src_left > 0) {
        // Even when it fails, iconv moves src and dst past what it did convert, so the next round
        // resumes there.
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            // The resize may move the buffer, so the offset is taken first and dst rebuilt from
            // it.
            size_t used = static_cast<size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dst_left = out.size() - used;
        } else {
            // An invalid or cut-off sequence: show '?' and go on past it.
            ++src;
            --src_left;
            if (dst_left == 0) continue;
            *dst++ = '?';
            --dst_left;
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    iconv_close(cd);
    return out;
}

}  // namespace

std::string utf8_to_gbk(std::string_view utf8) { return convert(utf8, "GBK", "UTF-8"); }
std::string gbk_to_utf8(std::string_view gbk) { return convert(gbk, "UTF-8", "GBK"); }

}  // namespace liguang::platform
