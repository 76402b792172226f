#include "platform/ansi/screen_writer.h"

#include "platform/ansi/sequences.h"
#include <algorithm>
#include <array>
#include <vector>

#include "platform/console.h"
#include "platform/size_notice.h"
#include "platform/utf8.h"
#include "platform/wide_characters.h"

namespace liguang::platform {
namespace {

using namespace sequences;

constexpr std::uint16_t default_attr = 7;
constexpr std::uint16_t box_attr = 0x1F;  // bright white on blue

constexpr Cell blank{};

const Cell& cell_at(const Grid& grid, int row, int col)
{
    if (row >= static_cast<int>(grid.size())) return blank;
    const auto& cells = grid[static_cast<size_t>(row)];
    return col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : blank;
}

// The column after the last cell that is not blank.
int content_end(const Grid& grid, int row)
{
    if (row >= static_cast<int>(grid.size())) return 0;
    const auto& cells = grid[static_cast<size_t>(row)];
    int end = static_cast<int>(cells.size());
    while (end > 0 && cells[static_cast<size_t>(end - 1)] == blank) --end;
    return end;
}

// A relative move: CSI n and the letter; nothing for no distance.
std::string step(int distance, char letter)
{
    if (distance == 0) return "";
    if (distance == 1) return std::string(csi) + letter;
    return std::string(csi) + std::to_string(distance) + letter;
}

// Up or down to a row: one line by RI or IND, shorter than CUU and CUD.
// IND scrolls from the bottom line, so it goes down only in a window whose
// height is known, to a row within it.
std::string vertical(int down, int row, WindowSize window)
{
    if (down == 1 && window.rows > 0 && row < window.rows) return std::string(cursor_down_line);
    if (down == -1) return std::string(cursor_up_line);
    return down >= 0 ? step(down, 'B') : step(-down, 'A');
}

std::string position(int row, int col)
{
    if (col == 0) return row == 0 ? std::string(cursor_home) : std::string(csi) + std::to_string(row + 1) + "H";
    return std::string(csi) + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// Drawing a grid whole takes at least a byte for each column up to the end
// of each row's content.
size_t least_bytes_of_whole(const Grid& grid)
{
    size_t bytes = 0;
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) bytes += static_cast<size_t>(content_end(grid, row));
    return bytes;
}

void keep_shorter(std::string& best, std::string candidate)
{
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// Console colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4.
int ansi_colour(int console_bits) { return ((console_bits & 1) << 2) | (console_bits & 2) | ((console_bits & 4) >> 2); }

int fore_code(int attr)
{
    if (attr == default_attr) return 39;
    const int fg = attr & 0x0F;
    return (fg & 8 ? 90 : 30) + ansi_colour(fg & 7);
}

int back_code(int attr)
{
    const int bg = (attr >> 4) & 0x0F;
    return bg == 0 ? 49 : (bg & 8 ? 100 : 40) + ansi_colour(bg & 7);
}

}  // namespace

std::string sgr(std::uint16_t attr)
{
    if (attr == default_attr) return std::string(reset_colours_short);
    return std::string(csi) + std::to_string(fore_code(attr)) + ";" + std::to_string(back_code(attr)) + "m";
}

std::string sgr_change(int from, std::uint16_t to)
{
    if (from == to) return "";
    if (from < 0 || to == default_attr) return sgr(to);
    const bool fore = fore_code(from) != fore_code(to);
    const bool back = back_code(from) != back_code(to);
    if (fore && back) return sgr(to);
    return std::string(csi) + std::to_string(fore ? fore_code(to) : back_code(to)) + "m";
}

void GlyphBytes::pad_narrow_symbols(bool pad)
{
    if (pad == pad_narrow_) return;
    pad_narrow_ = pad;
    pairs_.clear();
    recent_glyph_.fill(0);
}

std::string_view GlyphBytes::operator()(std::uint16_t glyph)
{
    static const std::array<char, 128> ascii = [] {
        std::array<char, 128> bytes{};
        for (int b = 0; b < 128; ++b) bytes[static_cast<size_t>(b)] = static_cast<char>(b);
        return bytes;
    }();
    if (glyph < 0x80) return std::string_view(&ascii[glyph], 1);
    const size_t slot = glyph & 0xFF;
    if (recent_glyph_[slot] != glyph) {
        recent_bytes_[slot] = find(glyph);
        recent_glyph_[slot] = glyph;
    }
    return recent_bytes_[slot];
}

std::string_view GlyphBytes::find(std::uint16_t glyph)
{
    auto found = pairs_.find(glyph);
    if (found != pairs_.end()) return found->second;
    std::string shown = gbk_of_glyph(glyph);
    if (charset_ == Charset::utf8) {
        shown = gbk_to_utf8(shown);
        // The cells hold only pairs GBK assigns; one the converter does
        // not know still takes the two columns the cells count.
        if (shown.empty() || utf8_code_points(shown) != 1) shown = "? ";
        // Keep the console's two columns for a character the terminal draws in one.
        else if (pad_narrow_ && !drawn_wide(decode_utf8(shown).point))
            shown.push_back(' ');
    }
    return pairs_.emplace(glyph, std::move(shown)).first->second;
}

namespace {

// The overlay's cells, its lines cut to what fits from `left` to the
// window's edge and above its bottom: a terminal would wrap and scroll the
// rest.
void fit(Overlay& overlay, WindowSize window)
{
    if (window.rows > 0 && static_cast<int>(overlay.lines.size()) > window.rows - overlay.top)
        overlay.lines.resize(static_cast<size_t>(std::max(1, window.rows - overlay.top)));
    const int room = window.cols > 0 ? std::max(1, window.cols - overlay.left) : 0;
    overlay.cells.clear();
    for (std::string& line : overlay.lines) {
        Cells cells;
        cells.attr(overlay.attr);
        cells.write(line);
        Cells::Row row = cells.rows()[0];
        if (room > 0 && static_cast<int>(row.size()) > room) {
            size_t kept = static_cast<size_t>(room);
            if (row[kept].glyph == right_half) --kept;
            row.resize(kept);
            line.clear();
            for (const Cell& cell : row) line += gbk_of_glyph(cell.glyph);
        }
        overlay.cells.push_back(std::move(row));
    }
}

}  // namespace

Overlay message_box_overlay(std::string_view caption_gbk, std::string_view text_gbk, WindowSize window)
{
    const std::string ok = utf8_to_gbk("确定");
    const int inner = static_cast<int>(std::max({caption_gbk.size(), text_gbk.size(), ok.size() + 4})) + 4;
    const int rows = window.rows > 0 ? window.rows : 24;
    const int cols = window.cols > 0 ? window.cols : 80;
    auto centred = [inner](std::string_view s) {
        const int margin = inner - static_cast<int>(s.size());
        return std::string(static_cast<size_t>(margin / 2), ' ') + std::string(s) +
               std::string(static_cast<size_t>(margin - margin / 2), ' ');
    };
    const std::string edge = "+" + std::string(static_cast<size_t>(inner), '-') + "+";
    const std::string blank_line(static_cast<size_t>(inner), ' ');
    Overlay box;
    box.top = std::max(0, (rows - 7) / 2);
    box.left = std::max(0, (cols - inner - 2) / 2);
    box.attr = box_attr;
    box.lines = {
        edge,
        "|" + centred(caption_gbk) + "|",
        "|" + blank_line + "|",
        "|" + centred(text_gbk) + "|",
        "|" + blank_line + "|",
        "|" + centred("[ " + ok + " ]") + "|",
        edge,
    };
    fit(box, window);
    return box;
}

Overlay size_notice(WindowSize needed, WindowSize window)
{
    Overlay notice;
    notice.hides_screen = true;
    for (const std::string& line : size_notice_lines(needed.cols, needed.rows, window.cols, window.rows))
        notice.lines.push_back(utf8_to_gbk(line));
    fit(notice, window);
    return notice;
}

namespace {

// The overlay's cells over the screen's; a wide character the overlay's
// edge cuts in two keeps only a blank of its other half, as a terminal
// shows it.
void lay_over(Grid& screen, const Overlay& overlay)
{
    const Grid& cells = overlay_cells(overlay);
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t r = static_cast<size_t>(overlay.top) + i;
        if (screen.size() <= r) screen.resize(r + 1);
        Cells::Row& row = screen[r];
        const size_t left = static_cast<size_t>(overlay.left);
        const size_t end = left + cells[i].size();
        if (row.size() < end) row.resize(end, blank);
        if (row[left].glyph == right_half && left > 0) row[left - 1] = {' ', row[left - 1].attr};
        if (end < row.size() && row[end].glyph == right_half) row[end] = {' ', row[end].attr};
        std::copy(cells[i].begin(), cells[i].end(), row.begin() + static_cast<std::ptrdiff_t>(left));
    }
}

// The columns of a UTF-8 sequence's character on a terminal.
int terminal_width(char32_t point) { return drawn_wide(point) ? 2 : 1; }

// One character of an echo (UTF-8, or a GBK pair on a GBK terminal) as
// cells can hold it.
void append_echoed(std::string& out, std::string_view utf8, Charset charset, int& col)
{
    if (charset == Charset::gbk) {
        // A GBK terminal shows a pair in two columns.
        out += utf8;
        col += 2;
        return;
    }
    const char32_t point = decode_utf8(utf8).point;
    const int width = terminal_width(point);
    const std::string gbk = utf8_to_gbk(utf8);
    const bool one_pair = gbk.size() == 2 && is_gbk_lead(static_cast<unsigned char>(gbk[0])) &&
                          is_gbk_trail(static_cast<unsigned char>(gbk[1]));
    out += one_pair && width == 2 ? gbk : std::string(static_cast<size_t>(width), '?');
    col += width;
}

}  // namespace

std::string printable_echo(std::string_view typed, Charset charset, int col)
{
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        const auto byte = static_cast<unsigned char>(typed[i]);
        if (byte == '\n') {
            out += '\n';
            col = 0;
        } else if (byte == '\t') {
            const int to = (col / 8 + 1) * 8;
            out.append(static_cast<size_t>(to - col), ' ');
            col = to;
        } else if (byte < 0x20 || byte == 0x7F) {
            // As the terminal echoes them: Esc as "^[", Ctrl+A as "^A".
            if (byte != '\r') {
                out += '^';
                out += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
                col += 2;
            }
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++col;
        } else if (charset == Charset::gbk) {
            const bool pair = i + 1 < typed.size() && is_gbk_lead(byte) &&
                              is_gbk_trail(static_cast<unsigned char>(typed[i + 1]));
            if (pair) {
                append_echoed(out, typed.substr(i, 2), charset, col);
                i += 2;
                continue;
            }
        } else if (const Utf8Point read = decode_utf8(typed.substr(i)); read.valid) {
            // The controls of the second set (U+0080 to U+009F) are dropped.
            if (read.point >= 0xA0) append_echoed(out, typed.substr(i, read.length), charset, col);
            i += read.length;
            continue;
        }
        ++i;
    }
    return out;
}

void ScreenWriter::clear()
{
    drawn_.clear();
    echo_widest_ = 0;
}

void ScreenWriter::echoed(std::string_view bytes)
{
    const std::uint16_t kept_attr = drawn_.attr();
    // The terminal echoes in the colour it was left in.
    drawn_.attr(drawn_.last_attr());
    const std::string shown = printable_echo(bytes, charset_, drawn_.cursor_col());
    size_t start = 0;
    for (;;) {
        const size_t line_end = shown.find('\n', start);
        drawn_.write(std::string_view(shown).substr(start, line_end - start), false);
        echo_widest_ = std::max(echo_widest_, drawn_.cursor_col());
        if (line_end == std::string::npos) break;
        drawn_.write("\n", false);
        start = line_end + 1;
    }
    drawn_.attr(kept_attr);
    shown_known_ = false;
}

void ScreenWriter::box(std::string_view caption_gbk, std::string_view text_gbk)
{
    box_ = BoxText{std::string(caption_gbk), std::string(text_gbk)};
    overlay_.cells.clear();
}

// What the box hid is drawn again whole, as after anything the writer
// drew outside the screen's own cells.
void ScreenWriter::redraw()
{
    box_.reset();
    shown_known_ = false;
}

void ScreenWriter::repaint()
{
    shown_known_ = false;
    cursor_known_ = false;
    pen_ = -1;
}

// The bytes that write the wanted cells [from, to) of a row with the
// terminal's colour at `pen`; `pen` ends as they leave it.
size_t ScreenWriter::cost_of_cells(const Grid& wanted, int row, int from, int to, int& pen)
{
    size_t bytes = 0;
    for (int col = from; col < to;) {
        const Cell& cell = cell_at(wanted, row, col);
        if (cell.glyph == right_half) return std::string::npos / 2;
        if (cell.attr != pen) {
            bytes += sgr_change(pen, cell.attr).size();
            pen = cell.attr;
        }
        bytes += glyphs_(cell.glyph).size();
        col += width_of(cell.glyph);
    }
    return bytes;
}

void ScreenWriter::Drawing::use_pen(std::uint16_t attr)
{
    if (pen == attr) return;
    bytes += sgr_change(pen, attr);
    pen = attr;
}

void ScreenWriter::write_cells(Drawing& drawing, const Grid& wanted, int row, int from, int to, WindowSize window)
{
    for (int col = from; col < to;) {
        const Cell& cell = cell_at(wanted, row, col);
        drawing.use_pen(cell.attr);
        drawing.bytes += glyphs_(cell.glyph);
        col += width_of(cell.glyph);
    }
    drawing.at = {row, to};
    // A cell written into the last column leaves the cursor there, with the
    // next character going to the next line.
    if (window.cols > 0) drawing.at.col = std::min(drawing.at.col, window.cols);
}

// The shortest sequence that takes the cursor from `at` to a cell.
std::string ScreenWriter::move(Cursor at, int row, int col, WindowSize window)
{
    const bool at_line_end = window.cols > 0 && at.col >= window.cols;
    if (at.row == row && at.col == col && !at_line_end) return "";
    std::string best = position(row, col);
    const int down = row - at.row;
    const std::string up_or_down = vertical(down, row, window);
    if (at_line_end) {
        // Only a carriage return is sure to leave the last column as it
        // should; from the line start on, anything goes.
        keep_shorter(best, "\r" + up_or_down + step(col, 'C'));
    } else {
        const int right = col - at.col;
        keep_shorter(best, up_or_down + (right >= 0 ? step(right, 'C') : step(-right, 'D')));
        keep_shorter(best, up_or_down + "\r" + step(col, 'C'));
    }
    if (down > 0 && down <= 3) {
        std::string lines;
        for (int i = 0; i < down; ++i) lines += "\r\n";
        keep_shorter(best, lines + step(col, 'C'));
    }
    return best;
}

// Takes the cursor to a cell of the row: by a move, or by writing again the
// unchanged cells on the way when that is shorter, counting the colour the
// cell reached is drawn in, which those cells may already leave in force.
void ScreenWriter::reach(Drawing& drawing, const Grid& wanted, int row, int col, WindowSize window)
{
    const Cursor at = drawing.at;
    const std::string jump = move(at, row, col, window);
    if (jump.empty()) return;
    if (at.row == row && at.col < col && (window.cols == 0 || at.col < window.cols)) {
        const std::uint16_t next = cell_at(wanted, row, col).attr;
        int pen = drawing.pen;
        const size_t rewrite = cost_of_cells(wanted, row, at.col, col, pen) + sgr_change(pen, next).size();
        if (rewrite <= jump.size() + sgr_change(drawing.pen, next).size()) {
            write_cells(drawing, wanted, row, at.col, col, window);
            return;
        }
    }
    drawing.bytes += jump;
    drawing.at = {row, col};
}

void ScreenWriter::change_row(Drawing& drawing, const Grid& wanted, int row, WindowSize window)
{
    const auto r = static_cast<size_t>(row);
    if (r < wanted.size() && r < shown_.size() && wanted[r] == shown_[r]) return;
    const int wanted_end = content_end(wanted, row);
    const int shown_end = content_end(shown_, row);
    for (int col = 0; col < wanted_end;) {
        const Cell& cell = cell_at(wanted, row, col);
        const int width = width_of(cell.glyph);
        const bool changed = cell != cell_at(shown_, row, col) ||
                             (width == 2 && cell_at(wanted, row, col + 1) != cell_at(shown_, row, col + 1));
        if (changed) {
            reach(drawing, wanted, row, col, window);
            write_cells(drawing, wanted, row, col, col + width, window);
        }
        col += width;
    }
    if (shown_end <= wanted_end) return;
    // The line became shorter: blanks, or an erase to its end.
    reach(drawing, wanted, row, wanted_end, window);
    const size_t erase = erase_to_line_end.size() + sgr_change(drawing.pen, default_attr).size();
    int pen = drawing.pen;
    if (cost_of_cells(wanted, row, wanted_end, shown_end, pen) < erase) {
        write_cells(drawing, wanted, row, wanted_end, shown_end, window);
    } else {
        drawing.use_pen(default_attr);
        drawing.bytes += erase_to_line_end;
    }
}

// The cursor and the colour where drawing everything would leave them. With
// the cursor hidden neither shows, and the frames that follow start from
// wherever they are.
void ScreenWriter::settle_cursor(Drawing& drawing, const Wanted& wanted, WindowSize window)
{
    const Cursor to = wanted.cursor;
    const Grid& cells = *wanted.cells;
    if (window.cols > 0 && to.col >= window.cols) {
        if (drawing.at.row != to.row || drawing.at.col < window.cols) {
            int last = to.col - 1;
            if (cell_at(cells, to.row, last).glyph == right_half) --last;
            reach(drawing, cells, to.row, last, window);
            write_cells(drawing, cells, to.row, last, to.col, window);
        }
    } else {
        reach(drawing, cells, to.row, to.col, window);
    }
    drawing.use_pen(wanted.pen);
}

ScreenWriter::Drawing ScreenWriter::changes(const Wanted& wanted, WindowSize window, Drawing from)
{
    Drawing drawing = std::move(from);
    const Grid& cells = *wanted.cells;
    int tail = static_cast<int>(cells.size());
    while (tail > 0 && content_end(cells, tail - 1) == 0) --tail;
    for (int row = 0; row < tail; ++row) change_row(drawing, cells, row, window);
    // Whatever shows below the last line drawn goes in one erase.
    for (int row = tail; row < static_cast<int>(shown_.size()); ++row) {
        if (content_end(shown_, row) == 0) continue;
        reach(drawing, cells, tail, 0, window);
        drawing.use_pen(default_attr);
        drawing.bytes += erase_below;
        break;
    }
    if (cursor_wanted_ || placing_cursor_) settle_cursor(drawing, wanted, window);
    return drawing;
}

// Rows drawn one after the other from where the cursor stands, each line
// ended by CR LF, as the game drew them.
void ScreenWriter::draw_rows(Drawing& drawing, const Grid& rows, int last_row)
{
    for (int row = 0; row <= last_row; ++row) {
        if (row > 0) drawing.bytes += "\r\n";
        const int end = content_end(rows, row);
        const Cell* cells = end > 0 ? rows[static_cast<size_t>(row)].data() : nullptr;
        for (int col = 0; col < end;) {
            const Cell& cell = cells[col];
            // Tested here as well: a whole drawing goes through every cell.
            if (cell.attr != drawing.pen) drawing.use_pen(cell.attr);
            drawing.bytes += glyphs_(cell.glyph);
            col += width_of(cell.glyph);
        }
        drawing.at = {row, end};
    }
}

// The overlay's lines in their place. A wide character of the screen that
// an edge cuts in two is blanked first at its outer half, so that every
// terminal shows what the cells hold.
void ScreenWriter::draw_overlay(Drawing& drawing, const Overlay& overlay, const Grid& under)
{
    const Grid& cells = overlay_cells(overlay);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int row = overlay.top + static_cast<int>(i);
        const int end = overlay.left + static_cast<int>(cells[i].size());
        if (overlay.left > 0 && cell_at(under, row, overlay.left).glyph == right_half) {
            drawing.bytes += position(row, overlay.left - 1);
            drawing.use_pen(cell_at(under, row, overlay.left - 1).attr);
            drawing.bytes += ' ';
        } else {
            drawing.bytes += position(row, overlay.left);
        }
        for (const Cell& cell : cells[i]) {
            if (cell.glyph == right_half) continue;
            drawing.use_pen(cell.attr);
            drawing.bytes += glyphs_(cell.glyph);
        }
        drawing.at = {row, end};
        if (cell_at(under, row, end).glyph == right_half) {
            drawing.use_pen(cell_at(under, row, end).attr);
            drawing.bytes += ' ';
            if (i + 1 == cells.size()) drawing.bytes += position(row, end);
        }
    }
}

// Everything on a cleared screen: the drawn rows as the game drew them, then
// the overlay in its place.
ScreenWriter::Drawing ScreenWriter::whole(const Wanted& wanted, WindowSize window, Drawing from)
{
    Drawing drawing = std::move(from);
    // Erasing fills with the colour in force: the default one.
    drawing.use_pen(default_attr);
    drawing.bytes += cursor_home;
    drawing.bytes += erase_screen;
    drawing.at = {0, 0};
    if (wanted.overlay == nullptr || !wanted.overlay->hides_screen) {
        draw_rows(drawing, drawn_.rows(), drawn_.cursor_row());
        // The cursor where the drawing leaves it, within its line.
        const int col = drawn_.cursor_col();
        const int at = drawing.at.col;
        if (col != at) drawing.bytes += col > at ? step(col - at, 'C') : step(at - col, 'D');
        drawing.at.col = col;
    }
    static const Grid empty;
    if (wanted.overlay != nullptr)
        draw_overlay(drawing, *wanted.overlay, wanted.overlay->hides_screen ? empty : drawn_.rows());
    if (window.cols > 0) drawing.at.col = std::min(drawing.at.col, window.cols);
    drawing.use_pen(wanted.pen);
    return drawing;
}

ScreenWriter::Wanted ScreenWriter::compose(WindowSize window)
{
    const WindowSize need = needed();
    const bool fits = window.rows == 0 || (need.rows <= window.rows && need.cols <= window.cols);
    notice_shown_ = !fits;
    const Grid& drawn = drawn_.rows();
    if (fits && !box_) return {&drawn, {drawn_.cursor_row(), drawn_.cursor_col()}, drawn_.last_attr(), nullptr};
    // The overlay is made again only for another window or screen size.
    const WindowSize overlay_for = fits ? WindowSize{-1, -1} : need;
    if (overlay_.cells.empty() || overlay_window_ != window || overlay_needed_ != overlay_for) {
        overlay_ = fits ? message_box_overlay(box_->caption, box_->text, window) : size_notice(need, window);
        overlay_window_ = window;
        overlay_needed_ = overlay_for;
    }
    if (fits) {
        overlaid_.assign(drawn.begin(), drawn.end());
    } else {
        overlaid_.clear();
    }
    lay_over(overlaid_, overlay_);
    const Grid& cells = overlay_cells(overlay_);
    const Cursor end{overlay_.top + static_cast<int>(cells.size()) - 1,
                     overlay_.left + static_cast<int>(cells.back().size())};
    return {&overlaid_, end, overlay_.attr, &overlay_};
}

std::string ScreenWriter::send(const Wanted& wanted, WindowSize window)
{
    // An answer echoed past the window's edge was wrapped by the terminal
    // onto lines the cells do not know: draw whole until after the next
    // clear.
    const bool echo_wrapped = window.cols > 0 && echo_widest_ > window.cols;
    const bool known = shown_known_ && window == shown_size_ && !echo_wrapped;
    const Drawing from{"", at_, pen_};
    Drawing drawing = known ? changes(wanted, window, from) : whole(wanted, window, from);
    // Drawing everything takes at least a byte a column: only changes
    // longer than that are weighed against it.
    if (known && drawing.bytes.size() > least_bytes_of_whole(*wanted.cells)) {
        Drawing drawn_whole = whole(wanted, window, from);
        if (drawn_whole.bytes.size() < drawing.bytes.size()) drawing = std::move(drawn_whole);
    }
    at_ = drawing.at;
    pen_ = drawing.pen;
    shown_.assign(wanted.cells->begin(), wanted.cells->end());
    shown_known_ = !echo_wrapped;
    shown_size_ = window;
    return std::move(drawing.bytes);
}

std::string ScreenWriter::frame(WindowSize window)
{
    const Wanted wanted = compose(window);
    std::string out = send(wanted, window);
    placing_cursor_ = false;
    if (cursor_wanted_ != cursor_sent_ || !cursor_known_) {
        out += cursor_wanted_ ? show_cursor : hide_cursor;
        cursor_sent_ = cursor_wanted_;
        cursor_known_ = true;
    }
    if (out.empty()) return out;
    return std::string(begin_update) + out + std::string(end_update);
}

std::string ScreenWriter::since_clear()
{
    Drawing drawing{"", {}, default_attr};
    draw_rows(drawing, drawn_.rows(), drawn_.cursor_row());
    return std::move(drawing.bytes);
}

}  // namespace liguang::platform
