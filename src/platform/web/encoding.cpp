// GBK <-> UTF-8 by the build's table, for the browser build.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/console.h"
#include "platform/utf8.h"
#include "platform/web/gbk.h"

namespace liguang::platform {
namespace {

// One UTF-8 sequence from `at`; an invalid one counts as one byte, 0xFFFD.
char32_t next_utf8(std::string_view in, size_t& at)
{
    const auto byte = static_cast<unsigned char>(in[at++]);
    if (byte < 0x80) return byte;
    int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    if (more < 0 || at + static_cast<size_t>(more) > in.size()) return 0xFFFD;
    char32_t point = byte & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        point = (point << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(more);
    return point;
}

}  // namespace


char32_t gbk_pair(unsigned char lead, unsigned char trail)
{
    if (!is_gbk_lead(lead) || !is_gbk_trail(trail)) return 0;
    return gbk_table[(lead - gbk_first_lead) * gbk_trails + (trail - gbk_first_trail)];
}

std::string gbk_of(char32_t point)
{
    if (point < 0x80) return std::string(1, static_cast<char>(point));
    static const auto* reverse = [] {
        auto* table = new std::unordered_map<char32_t, std::string>;
        for (int lead = 0; lead < gbk_leads; ++lead)
            for (int trail = 0; trail < gbk_trails; ++trail) {
                const char32_t p = gbk_table[lead * gbk_trails + trail];
                if (p != 0 && !table->count(p))
                    (*table)[p] = {static_cast<char>(lead + gbk_first_lead), static_cast<char>(trail + gbk_first_trail)};
            }
        return table;
    }();
    auto found = reverse->find(point);
    return found == reverse->end() ? std::string() : found->second;
}

std::string utf8_to_gbk(std::string_view utf8)
{
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        std::string bytes = gbk_of(next_utf8(utf8, at));
        out += bytes.empty() ? "?" : bytes;
    }
    return out;
}

std::string gbk_to_utf8(std::string_view gbk)
{
    std::string out;
    for (size_t at = 0; at < gbk.size(); ++at) {
        const auto byte = static_cast<unsigned char>(gbk[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        const char32_t point = at + 1 < gbk.size() ? gbk_pair(byte, static_cast<unsigned char>(gbk[at + 1])) : 0;
        if (point == 0) {
            out += '?';
            continue;
        }
        append_utf8(out, point);
        ++at;
    }
    return out;
}

}  // namespace liguang::platform
