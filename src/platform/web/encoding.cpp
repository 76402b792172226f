// GBK <-> UTF-8 by the build's table, for the browser build.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/utf8.h"
#include "platform/web/gbk.h"

namespace liguang::platform {
namespace {

// The code point of every cell, lead bytes by trail bytes; 0 for none.
class GbkTable {
public:
    // Indexed by (lead - gbk_first_lead) * gbk_trails + (trail - gbk_first_trail), the order in
    // which the packed table lists its cells.
    char16_t points[gbk_cells] = {};

    // The order matters: fill_rest can only tell which ideographs are left over once every listed
    // cell has its code point.
    GbkTable()
    {
        unpack_listed();
        fill_rest();
    }

private:
    static constexpr char16_t first_ideograph = 0x4E00;
    static constexpr char16_t last_ideograph = 0x9FA5;
    // Marks a cell of the rest's ideographs until fill_rest gives it one.
    static constexpr char16_t rest = 0xFFFF;

    size_t at_ = 0;

    // Reads one number, seven bits to a byte with the lowest bits first; a byte below 0x80 ends
    // it. The bytes 0x85 0x01 give 5 + (1 << 7) = 133. It stops after five bytes or at the end of
    // the packed data, and gives 0 when nothing is left.
    std::uint32_t next()
    {
        std::uint32_t number = 0;
        for (int shift = 0; at_ < gbk_packed_size && shift < 32; shift += 7) {
            const unsigned char byte = gbk_packed[at_++];
            number |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (byte < 0x80) break;
        }
        return number;
    }

    void unpack_listed()
    {
        // Kept across runs, so a difference counts from the last listed code point even when empty
        // or rest cells lie between.
        std::int32_t point = 0;
        for (std::uint32_t cell = 0; at_ < gbk_packed_size && cell < gbk_cells;) {
            const std::uint32_t token = next();
            // Token 0 starts a run of empty cells and token 1 a run of rest cells; the number
            // after it is the run's length. The bound on cell keeps a long run inside the table.
            if (token < 2) {
                for (std::uint32_t count = next(); count > 0 && cell < gbk_cells; --count)
                    points[cell++] = token == 1 ? rest : 0;
                continue;
            }
            // Signed differences alternate: token 2 is 0, token 3 is -1, token 4 is +1, token 5 is
            // -2.
            const std::uint32_t zigzag = token - 2;
            point += (zigzag & 1) ? -static_cast<std::int32_t>((zigzag + 1) >> 1)
                                  : static_cast<std::int32_t>(zigzag >> 1);
            points[cell++] = static_cast<char16_t>(point);
        }
    }

    // The cells of the rest take, in order, the ideographs no listed cell holds.
    void fill_rest()
    {
        // One flag for each ideograph of the range. The rest mark lies above last_ideograph, so
        // marked cells do not count as holding anything.
        std::vector<bool> held(last_ideograph - first_ideograph + 1);
        for (const char16_t point : points)
            if (point >= first_ideograph && point <= last_ideograph) held[point - first_ideograph] = true;
        char16_t ideograph = first_ideograph;
        for (char16_t& point : points) {
            if (point != rest) continue;
            while (ideograph <= last_ideograph && held[ideograph - first_ideograph]) ++ideograph;
            // Once the ideographs run out, the remaining marked cells become empty, so no mark is
            // left to pass for a code point.
            point = ideograph <= last_ideograph ? ideograph++ : char16_t{0};
        }
    }
};

// Cannot be a real cell: there are 126 * 191 = 24066 of them.
constexpr std::uint16_t no_cell = 0xFFFF;

const char16_t* gbk_points()
{
    // Built on the first call and kept until the program ends, so the pointer stays good for
    // callers that hold it.
    static const GbkTable table;
    return table.points;
}

}  // namespace

char32_t gbk_pair(unsigned char lead, unsigned char trail)
{
    if (!is_gbk_lead(lead) || !is_gbk_trail(trail)) return 0;
    // Lead 0x82 with trail 0x41 is cell 1 * 191 + 1 = 192.
    return gbk_points()[(lead - gbk_first_lead) * gbk_trails + (trail - gbk_first_trail)];
}

std::string gbk_of(char32_t point)
{
    if (point < 0x80) return std::string(1, static_cast<char>(point));
    // cell_of has 0x10000 entries; a larger code point would index past its end.
    if (point > 0xFFFF) return std::string();
    // The cell of every code point, made once; a code point that two cells
    // hold is written as the first.
    static const auto* cell_of = [] {
        auto* cells = new std::vector<std::uint16_t>(0x10000, no_cell);
        const char16_t* points = gbk_points();
        // Counts down to cell 0, so the lowest cell that holds a code point is written last and
        // wins.
        for (std::uint16_t cell = gbk_cells; cell-- > 0;)
            if (points[cell] != 0) (*cells)[points[cell]] = cell;
        return cells;
    }();
    const std::uint16_t cell = (*cell_of)[point];
    if (cell == no_cell) return std::string();
    // Undoes the index of gbk_pair: cell 192 gives 0x82 and 0x41.
    return {static_cast<char>(cell / gbk_trails + gbk_first_lead),
            static_cast<char>(cell % gbk_trails + gbk_first_trail)};
}

std::string utf8_to_gbk(std::string_view utf8)
{
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const Utf8Point read = decode_utf8(utf8.substr(at));
        at += read.length;
        std::string bytes = gbk_of(read.point);
        // Code point 0 comes back from gbk_of as one zero byte, not as an empty string, so it is
        // kept.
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
            // Only the lead byte is given up; the byte after it is read afresh as a character of
            // its own.
            out += '?';
            continue;
        }
        append_utf8(out, point);
        // Passes the trail byte; the loop's own step passes the lead.
        ++at;
    }
    return out;
}

}  // namespace liguang::platform
