// The browser build's GBK table, unpacked from its download form: every
// character GBK has, each where GBK puts it, and each found again from its
// code point.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/web/gbk.h"

namespace liguang::platform {
namespace {

TEST(GbkTable, EveryRegionHoldsItsCharactersWhereGbkPutsThem)
{
    // clang-format off
    const struct {
        unsigned char lead, trail;
        char32_t point;
    } cases[] = {
        {0x81, 0x40, U'丂'},  // the first cell: the first extension
        {0xA1, 0xA1, U'\u3000'},  // the symbols
        {0xA1, 0xA4, U'·'},
        {0xB0, 0xA1, U'啊'},  // the first GB2312 character
        {0xC0, 0xF9, U'砾'},
        {0xD6, 0xD0, U'中'},
        {0xF7, 0xFE, U'齄'},  // the last GB2312 character
        {0xFE, 0x4F, U'\uFA29'},  // the last extension
        {0x81, 0x7F, 0},  // no character: trail 0x7F, the user areas
        {0xAA, 0xA1, 0},
        {0xFE, 0xFE, 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(gbk_pair(c.lead, c.trail), c.point) << std::hex << int(c.lead) << int(c.trail);
}

TEST(GbkTable, EachCharacterIsFoundAgainFromItsCodePoint)
{
    std::set<char32_t> points;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char32_t point = gbk_pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            if (point == 0) continue;
            points.insert(point);
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            EXPECT_EQ(gbk_of(point), bytes) << std::hex << lead << trail;
        }
    // GBK's 21886 code points less the user areas' and the trail 0x7F's,
    // each character once.
    EXPECT_EQ(points.size(), 21791u);
}

}  // namespace
}  // namespace liguang::platform
