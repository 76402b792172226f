/*
 * Compares a screen with a block of marked text by drawing the block on a second ScriptedConsole,
 * so that both sides are cells laid out by the same code. The block is cut into lines, each line
 * into spans of one attribute, and the spans are written out in order. The two screens are then
 * compared row by row by what is visible, and the first difference ends the comparison. For the
 * failure message the path runs backwards, from cells to notation.
 */
#include "screen_expectation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace liguang::testing {
namespace {

// Unmarked text is read as this attribute, and row_notation writes a run in it without a mark, so
// the two directions agree.
constexpr std::uint16_t plain = 7;

bool is_blank(const platform::TextCell& cell) { return cell.glyph == " "; }
// The high four bits of the low byte hold the back colour: 110 is 0x6E, so back 6 and text 14,
// while 12 is 0x0C and has none.
bool has_back_colour(std::uint16_t attr) { return (attr & 0xF0) != 0; }
bool is_visible(const platform::TextCell& cell) { return !is_blank(cell) || has_back_colour(cell.attr); }

// A blank cell shows only its back colour; any other cell its glyph in its
// attribute.
bool looks_the_same(const platform::TextCell& a, const platform::TextCell& b)
{
    if (a.glyph != b.glyph) return false;
    // A space in 12 and a space in 7 look the same, since both have back colour 0; a letter in 12
    // and one in 7 do not.
    if (is_blank(a)) return (a.attr & 0xF0) == (b.attr & 0xF0);
    return a.attr == b.attr;
}

// row_cells returns a reference, so the empty row has to outlive the call and cannot be a local
// there.
const std::vector<platform::TextCell> no_cells;

const std::vector<platform::TextCell>& row_cells(const Screen& screen, int r)
{
    return r < screen.height() ? screen.rows[static_cast<size_t>(r)] : no_cells;
}

// The cells of a row up to its last visible one.
size_t shown_width(const std::vector<platform::TextCell>& cells)
{
    // Trailing spaces with no back colour are dropped, but a coloured space or the empty right
    // half of a wide character still counts as shown.
    size_t width = cells.size();
    while (width > 0 && !is_visible(cells[width - 1])) --width;
    return width;
}

// The first column where two rows look different, if any.
std::optional<size_t> first_difference(const std::vector<platform::TextCell>& expected,
                                       const std::vector<platform::TextCell>& shown)
{
    // The wider visible part sets the range, so cells missing from one row are compared as blanks
    // and invisible cells at the end of either row cannot cause a difference.
    const size_t width = std::max(shown_width(expected), shown_width(shown));
    const platform::TextCell blank;
    for (size_t col = 0; col < width; ++col) {
        const platform::TextCell& a = col < expected.size() ? expected[col] : blank;
        const platform::TextCell& b = col < shown.size() ? shown[col] : blank;
        if (!looks_the_same(a, b)) return col;
    }
    return std::nullopt;
}

// A stretch of one row in a single attribute; its text may be empty, which draws nothing.
struct Span {
    std::uint16_t attr;
    std::string utf8;
};

// The attribute of a mark "{N:" starting at `at`, and where its text starts.
std::optional<std::pair<std::uint16_t, size_t>> mark_at(std::string_view line, size_t at)
{
    // The caller has already seen the brace at `at`. For "{110:x}" at 0 the digits run from 1 to
    // 4, the colon is at 4, and the result is attribute 110 with text from 5.
    const size_t digits = at + 1;
    size_t end = digits;
    unsigned attr = 0;
    // Five digits are enough for 65535 and keep the sum far from overflow; a larger value such as
    // 70000 is turned down below, and the brace is then plain text.
    while (end < line.size() && end - digits < 5 && std::isdigit(static_cast<unsigned char>(line[end])))
        attr = attr * 10 + static_cast<unsigned>(line[end++] - '0');
    if (end == digits || end >= line.size() || line[end] != ':' || attr > 0xFFFF) return std::nullopt;
    return std::make_pair(static_cast<std::uint16_t>(attr), end + 1);
}

// Where the mark whose text starts at `from` closes: its brace, unless
// another mark opens first or the line ends.
std::optional<size_t> close_of(std::string_view line, size_t from)
{
    // The first closing brace wins, so marked text cannot contain one. An opening brace that
    // starts no mark is passed over: "{9:a{b}" holds the text "a{b".
    for (size_t at = from; at < line.size(); ++at) {
        if (line[at] == '}') return at;
        if (line[at] == '{' && mark_at(line, at)) return std::nullopt;
    }
    return std::nullopt;
}

// The plain and marked spans of one expected row; false when a mark is not
// closed before the next one or the end of its line.
bool parse_row(std::string_view line, std::vector<Span>& spans)
{
    // For "a{12:b}c" the mark's text starts at 5 and closes at 6, which gives the spans 7 "a", 12
    // "b" and 7 "c", with reading resumed at 7.
    size_t at = 0;
    std::string text;
    while (at < line.size()) {
        const auto mark = line[at] == '{' ? mark_at(line, at) : std::nullopt;
        if (!mark) {
            text += line[at++];
            continue;
        }
        const std::optional<size_t> close = close_of(line, mark->second);
        if (!close) return false;
        spans.push_back({plain, text});
        text.clear();
        spans.push_back({mark->first, std::string(line.substr(mark->second, *close - mark->second))});
        at = *close + 1;
    }
    spans.push_back({plain, text});
    return true;
}

// The lines are views into block, so block must outlive them.
std::vector<std::string_view> lines_of(std::string_view block)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = block.find('\n', start);
        lines.push_back(block.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A raw string "\nab\n    " splits into "", "ab" and "    ", and only "ab" is kept. Just one
    // line is dropped at each end, so further blank lines count as rows. The size check keeps an
    // empty block from losing its only line before back() is called below.
    if (lines.size() > 1 && lines.front().empty()) lines.erase(lines.begin());
    if (lines.back().find_first_not_of(" \t") == std::string_view::npos) lines.pop_back();
    return lines;
}

// The expected screen, drawn on a scripted console as the game would draw
// it; empty with `problem` set when the block is not well formed.
std::optional<Screen> drawn(const std::vector<std::string_view>& lines, std::string& problem)
{
    ScriptedConsole painter;
    for (size_t r = 0; r < lines.size(); ++r) {
        std::vector<Span> spans;
        if (!parse_row(lines[r], spans)) {
            problem = "expected row " + std::to_string(r) +
                      " has a mark with no closing brace: " + std::string(lines[r]);
            return std::nullopt;
        }
        // The line break goes before each row but the first, so the last row is not followed by
        // one more.
        if (r > 0) painter.write("\n");
        for (const Span& span : spans) {
            painter.set_attr(span.attr);
            painter.write(platform::utf8_to_gbk(span.utf8));
        }
    }
    return painter.screen;
}

std::string row_notation(const std::vector<platform::TextCell>& cells)
{
    std::string written;
    std::string run;  // GBK
    std::uint16_t run_attr = plain;
    // Must run before run_attr changes, because it writes the gathered text under the old
    // attribute.
    auto close_run = [&] {
        if (run.empty()) return;
        const std::string text = platform::gbk_to_utf8(run);
        if (run_attr == plain) {
            written += text;
        } else {
            written += '{';
            written += std::to_string(run_attr);
            written += ':';
            written += text;
            written += '}';
        }
        run.clear();
    };
    for (size_t col = 0; col < shown_width(cells); ++col) {
        const platform::TextCell& cell = cells[col];
        std::uint16_t attr = cell.attr;
        // A blank without a back colour joins the run before it, unless
        // that run would give it one.
        if (is_blank(cell) && !has_back_colour(attr)) attr = has_back_colour(run_attr) ? plain : run_attr;
        // "ab" in 12, a space in 7 and "c" in 12 come out as the single mark {12:ab c}. After text
        // in 110 the same space goes back to plain, or it would seem to have a back colour.
        if (attr != run_attr) {
            close_run();
            run_attr = attr;
        }
        run += cell.glyph;
    }
    close_run();
    return written;
}

// Console columns that a row of the notation takes.
size_t columns_of(const std::string& utf8) { return platform::utf8_to_gbk(utf8).size(); }

std::string describe(const std::vector<platform::TextCell>& cells, size_t col)
{
    // This also guards the index below, as the differing column may lie past the end of the
    // shorter row.
    if (col >= shown_width(cells)) return "nothing";
    const platform::TextCell& cell = cells[col];
    std::string what;
    if (is_blank(cell)) {
        what = "a blank";
    } else if (cell.glyph.empty()) {
        what = "the right half of a wide character";
    } else {
        what = '"';
        what += platform::gbk_to_utf8(cell.glyph);
        what += '"';
    }
    return what + " in " + std::to_string(cell.attr);
}

std::string side_by_side(const Screen& expected, size_t expected_rows, const Screen& shown)
{
    std::vector<std::string> left = notation(expected);
    // Blank rows at the end of the block add no rows to the drawn screen, so the list is brought
    // to the number of lines written.
    left.resize(expected_rows);
    const std::vector<std::string> right = notation(shown);
    const size_t rows = std::max(left.size(), right.size());
    // Starts at the header's width and grows to the widest expected row, so the subtraction in
    // padded cannot go below zero for the texts given to it.
    size_t width = std::string("expected").size();
    for (const std::string& row : left) width = std::max(width, columns_of(row));
    auto padded = [&](const std::string& text) { return text + std::string(width - columns_of(text), ' '); };

    std::string dump = "        " + padded("expected") + " | shown\n";
    for (size_t r = 0; r < rows; ++r) {
        const std::string a = r < left.size() ? left[r] : "";
        const std::string b = r < right.size() ? right[r] : "";
        const int row = static_cast<int>(r);
        const bool differs = first_difference(row_cells(expected, row), row_cells(shown, row)).has_value();
        std::string number = std::to_string(r);
        number.insert(0, number.size() < 3 ? 3 - number.size() : 0, ' ');
        dump += (differs ? "  * " : "    ") + number + " " + padded(a) + " | " + b + "\n";
    }
    return dump;
}

}  // namespace

std::vector<std::string> notation(const Screen& screen)
{
    std::vector<std::string> rows;
    for (const auto& cells : screen.rows) rows.push_back(row_notation(cells));
    return rows;
}

::testing::AssertionResult shows_screen(const Screen& shown, std::string_view block)
{
    const std::vector<std::string_view> lines = lines_of(block);
    std::string problem;
    const std::optional<Screen> expected = drawn(lines, problem);
    if (!expected) return ::testing::AssertionFailure() << problem;
    // The number of lines is used, not the drawn screen's height, which leaves out blank rows at
    // the end.
    const int rows = std::max(static_cast<int>(lines.size()), shown.height());
    for (int r = 0; r < rows; ++r) {
        const std::vector<platform::TextCell>& want = row_cells(*expected, r);
        const std::vector<platform::TextCell>& got = row_cells(shown, r);
        if (const std::optional<size_t> col = first_difference(want, got))
            return ::testing::AssertionFailure()
                   << "the screen differs at row " << r << ", column " << *col << ": expected " << describe(want, *col)
                   << ", shown " << describe(got, *col) << "\n"
                   << side_by_side(*expected, lines.size(), shown);
    }
    // Reached when all cells agree, so the heights can differ only by rows that show nothing:
    // three lines against a screen of four rows with a blank last one fails here.
    if (static_cast<int>(lines.size()) != shown.height())
        return ::testing::AssertionFailure()
               << "the screen has " << shown.height() << " rows, expected " << lines.size() << "\n"
               << side_by_side(*expected, lines.size(), shown);
    return ::testing::AssertionSuccess();
}

}  // namespace liguang::testing
