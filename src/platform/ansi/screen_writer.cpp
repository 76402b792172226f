#include "platform/ansi/screen_writer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/console.h"
#include "platform/wide_characters.h"

namespace liguang::platform {
namespace {

constexpr std::string_view begin_update = "\x1b[?2026h";
constexpr std::string_view end_update = "\x1b[?2026l";
constexpr std::string_view reset_colour = "\x1b[0m";
constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";
constexpr std::uint16_t default_attr = 7;
constexpr std::uint16_t box_attr = 0x1F;  // bright white on blue
constexpr std::string_view erase_line = "\x1b[K";
constexpr std::string_view erase_below = "\x1b[J";

using Cell = ScreenWriter::Cell;
constexpr std::uint16_t right_half = 0;
constexpr std::uint16_t unknown_glyph = 0xFFFF;  // no GBK pair has this lead byte
constexpr Cell blank{};

int width_of(std::uint16_t glyph) { return glyph >= 0x8100 && glyph != unknown_glyph ? 2 : 1; }

const Cell& cell_at(const ScreenWriter::Grid& grid, int row, int col)
{
    if (row >= static_cast<int>(grid.size())) return blank;
    const auto& cells = grid[static_cast<size_t>(row)];
    return col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : blank;
}

// The column after the last cell that is not blank.
int content_end(const ScreenWriter::Grid& grid, int row)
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
    if (distance == 1) return std::string("\x1b[") + letter;
    return "\x1b[" + std::to_string(distance) + letter;
}

std::string position(int row, int col)
{
    if (col == 0) return row == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + "H";
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void keep_shorter(std::string& best, std::string candidate)
{
    if (candidate.size() < best.size()) best = std::move(candidate);
}

const std::string& sgr_of(int attr)
{
    static const std::array<std::string, 256> all = [] {
        std::array<std::string, 256> table;
        for (int a = 0; a < 256; ++a) table[static_cast<size_t>(a)] = sgr(static_cast<std::uint16_t>(a));
        return table;
    }();
    return all[static_cast<size_t>(attr & 0xFF)];
}

// Console colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4.
int ansi_colour(int console_bits)
{
    return ((console_bits & 1) << 2) | (console_bits & 2) | ((console_bits & 4) >> 2);
}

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

bool is_gbk_lead(int byte) { return byte >= 0x81 && byte <= 0xFE; }
bool is_gbk_trail(int byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// The first code point of a UTF-8 text.
char32_t first_code_point(std::string_view utf8)
{
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra && i < static_cast<int>(utf8.size()); ++i)
        point = (point << 6) | (static_cast<unsigned char>(utf8[static_cast<size_t>(i)]) & 0x3F);
    return point;
}

int code_points(std::string_view utf8)
{
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace



std::string sgr(std::uint16_t attr)
{
    if (attr == default_attr) return "\x1b[0m";
    return "\x1b[" + std::to_string(fore_code(attr)) + ";" + std::to_string(back_code(attr)) + "m";
}

std::string sgr_change(int from, std::uint16_t to)
{
    if (from == to) return "";
    if (from < 0 || to == default_attr) return sgr(to);
    const bool fore = fore_code(from) != fore_code(to);
    const bool back = back_code(from) != back_code(to);
    if (fore && back) return sgr(to);
    return "\x1b[" + std::to_string(fore ? fore_code(to) : back_code(to)) + "m";
}

void ScreenWriter::send(std::string_view bytes)
{
    if (drawing_ == Drawing::full) pending_.append(bytes);
    log_.append(bytes);
}

void ScreenWriter::put_cell(std::uint16_t glyph, int width)
{
    if (static_cast<int>(drawn_.size()) <= row_) drawn_.resize(static_cast<size_t>(row_) + 1);
    auto& cells = drawn_[static_cast<size_t>(row_)];
    if (cells.size() == static_cast<size_t>(col_)) {
        // The usual case: the pass draws on at the end of its line.
        cells.push_back({glyph, wanted_attr_});
        if (width == 2) cells.push_back({right_half, wanted_attr_});
        return;
    }
    const size_t end = static_cast<size_t>(col_ + width);
    if (cells.size() < end) cells.resize(end);
    cells[static_cast<size_t>(col_)] = {glyph, wanted_attr_};
    if (width == 2) cells[static_cast<size_t>(col_) + 1] = {right_half, wanted_attr_};
}

void ScreenWriter::put_visible(std::string_view bytes, std::uint16_t glyph, int width)
{
    if (sent_attr_ != wanted_attr_) {
        send(sgr_of(wanted_attr_));
        sent_attr_ = wanted_attr_;
    }
    send(bytes);
    put_cell(glyph, width);
    col_ += width;
    widest_ = std::max(widest_, col_);
}

const std::string& ScreenWriter::converted(unsigned char lead, unsigned char trail)
{
    const int key = lead << 8 | trail;
    auto found = characters_.find(key);
    if (found != characters_.end()) return found->second;
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string shown = gbk_to_utf8(std::string_view(pair, 2));
    // A pair that is no one character (unassigned in GBK) shows as a
    // question mark, so that it takes the columns the writer counts.
    if (shown.empty() || code_points(shown) != 1)
        shown = "? ";
    // Keep the console's two columns for a character the terminal draws in one.
    else if (pad_narrow_ && !drawn_wide(first_code_point(shown)))
        shown.push_back(' ');
    return characters_.emplace(key, std::move(shown)).first->second;
}

void ScreenWriter::pad_narrow_symbols(bool pad)
{
    if (pad == pad_narrow_) return;
    pad_narrow_ = pad;
    characters_.clear();
}

void ScreenWriter::put_character(unsigned char lead, unsigned char trail)
{
    const auto glyph = static_cast<std::uint16_t>(lead << 8 | trail);
    if (charset_ == Charset::gbk) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        put_visible(std::string_view(pair, 2), glyph, 2);
    } else {
        put_visible(converted(lead, trail), glyph, 2);
    }
}

void ScreenWriter::text(std::string_view gbk)
{
    for (char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (lead_ >= 0) {
            const auto lead = static_cast<unsigned char>(lead_);
            lead_ = -1;
            if (is_gbk_trail(byte)) {
                put_character(lead, byte);
                continue;
            }
            put_visible("?", '?', 1);
        }
        if (is_gbk_lead(byte)) {
            lead_ = byte;
        } else if (byte == '\n') {
            send("\r\n");
            ++row_;
            col_ = 0;
            if (static_cast<int>(drawn_.size()) <= row_) drawn_.resize(static_cast<size_t>(row_) + 1);
        } else if (byte >= 0x20 && byte < 0x7F) {
            put_visible(std::string_view(&c, 1), byte, 1);
        }
    }
}

void ScreenWriter::clear()
{
    if (drawing_ == Drawing::full) {
        // Erasing fills with the colour in force: the default one.
        if (sent_attr_ != default_attr) pending_.append(reset_colour);
        pending_.append(clear_screen);
    }
    log_.clear();
    // Rows keep their room for the next pass; an empty row is a blank one.
    for (auto& cells : drawn_) cells.clear();
    if (drawn_.empty()) drawn_.resize(1);
    sent_attr_ = default_attr;
    row_ = col_ = widest_ = echo_widest_ = 0;
    lead_ = -1;
}

// What the terminal echoed is not known cell by cell (the player may have
// edited the line): its columns are cells that only a full drawing sends.
void ScreenWriter::echoed(std::string_view bytes)
{
    const std::uint16_t kept_attr = wanted_attr_;
    wanted_attr_ = sent_attr_ >= 0 ? static_cast<std::uint16_t>(sent_attr_) : default_attr;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            log_.append("\r\n");
            ++row_;
            col_ = 0;
            if (static_cast<int>(drawn_.size()) <= row_) drawn_.resize(static_cast<size_t>(row_) + 1);
            continue;
        }
        // The terminal wraps a long answer by itself: the echo never makes
        // the screen need a wider window.
        log_.push_back(c);
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;
        const int width = byte >= 0xC0 && drawn_wide(first_code_point(bytes.substr(i))) ? 2 : 1;
        for (int column = 0; column < width; ++column) {
            put_cell(unknown_glyph, 1);
            echo_widest_ = std::max(echo_widest_, ++col_);
        }
    }
    wanted_attr_ = kept_attr;
    shown_known_ = false;
}

// The box's lines, sent to a terminal whose colour is `pen`.
std::string ScreenWriter::box_bytes(WindowSize window, int pen) const
{
    const std::string ok = utf8_to_gbk("确定");
    const int inner =
        static_cast<int>(std::max({box_caption_.size(), box_text_.size(), ok.size() + 4})) + 4;
    const int rows = window.rows > 0 ? window.rows : 24;
    const int cols = window.cols > 0 ? window.cols : 80;
    const int top = std::max(1, (rows - 7) / 2 + 1);
    const int left = std::max(1, (cols - inner - 2) / 2 + 1);
    auto centred = [inner](std::string_view s) {
        const int margin = inner - static_cast<int>(s.size());
        return std::string(static_cast<size_t>(margin / 2), ' ') + std::string(s) +
               std::string(static_cast<size_t>(margin - margin / 2), ' ');
    };
    const std::string edge = "+" + std::string(static_cast<size_t>(inner), '-') + "+";
    const std::string blank_line(static_cast<size_t>(inner), ' ');
    const std::vector<std::string> lines = {
        edge, "|" + centred(box_caption_) + "|", "|" + blank_line + "|", "|" + centred(box_text_) + "|",
        "|" + blank_line + "|", "|" + centred("[ " + ok + " ]") + "|", edge,
    };
    ScreenWriter plain(charset_, Drawing::full);
    plain.sent_attr_ = pen;
    plain.attr(box_attr);
    for (size_t i = 0; i < lines.size(); ++i) {
        plain.pending_.append(position(top - 1 + static_cast<int>(i), left - 1));
        plain.text(lines[i]);
    }
    return plain.pending_;
}

// The box lies over the screen without becoming part of it.
void ScreenWriter::box(std::string_view caption_gbk, std::string_view text_gbk, WindowSize window)
{
    box_caption_ = caption_gbk;
    box_text_ = text_gbk;
    if (drawing_ == Drawing::full) {
        pending_.append(box_bytes(window, sent_attr_));
        sent_attr_ = box_attr;
        return;
    }
    box_open_ = true;
    box_sent_ = false;
}

void ScreenWriter::redraw()
{
    box_open_ = false;
    shown_known_ = false;
    if (drawing_ == Drawing::changes) return;
    pending_.append(reset_colour);
    pending_.append(clear_screen);
    pending_.append(log_);
    // The box left its own colour in force; the next text sets its own.
    sent_attr_ = -1;
}

void ScreenWriter::repaint()
{
    redraw();
    cursor_known_ = false;
    pen_ = -1;
}

std::string ScreenWriter::notice(WindowSize window) const
{
    const WindowSize need = needed();
    std::string text = "窗口太小,画面显示不下。\n本画面需要 " + std::to_string(need.cols) + " 列 " +
                       std::to_string(need.rows) + " 行,当前窗口只有 " + std::to_string(window.cols) + " 列 " +
                       std::to_string(window.rows) + " 行。\n请把窗口调大,画面随即显示。";
    ScreenWriter plain(charset_, Drawing::full);
    plain.text(utf8_to_gbk(text));
    return std::string(reset_colour) + std::string(clear_screen) + plain.pending_;
}

std::string_view ScreenWriter::glyph_bytes(std::uint16_t glyph)
{
    static const std::array<char, 128> ascii = [] {
        std::array<char, 128> bytes{};
        for (int b = 0; b < 128; ++b) bytes[static_cast<size_t>(b)] = static_cast<char>(b);
        return bytes;
    }();
    if (glyph < 0x80) return std::string_view(&ascii[glyph], 1);
    const auto lead = static_cast<unsigned char>(glyph >> 8);
    const auto trail = static_cast<unsigned char>(glyph & 0xFF);
    if (charset_ == Charset::utf8) return converted(lead, trail);
    auto found = characters_.find(glyph);
    if (found == characters_.end())
        found = characters_.emplace(glyph, std::string{static_cast<char>(lead), static_cast<char>(trail)}).first;
    return found->second;
}

// The bytes that write the drawn cells [from, to) of a row with the
// terminal's colour at `pen`.
size_t ScreenWriter::cost_of_cells(int row, int from, int to, int pen)
{
    size_t bytes = 0;
    for (int col = from; col < to;) {
        const Cell& cell = cell_at(drawn_, row, col);
        if (cell.glyph == unknown_glyph || cell.glyph == right_half) return std::string::npos / 2;
        if (cell.attr != pen) {
            bytes += sgr_change(pen, cell.attr).size();
            pen = cell.attr;
        }
        bytes += glyph_bytes(cell.glyph).size();
        col += width_of(cell.glyph);
    }
    return bytes;
}

void ScreenWriter::use_pen(std::string& out, std::uint16_t attr)
{
    if (pen_ == attr) return;
    out += sgr_change(pen_, attr);
    pen_ = attr;
}

void ScreenWriter::write_cells(std::string& out, int row, int from, int to, WindowSize window)
{
    for (int col = from; col < to;) {
        const Cell& cell = cell_at(drawn_, row, col);
        if (cell.glyph == unknown_glyph || cell.glyph == right_half) {
            stuck_ = true;
            return;
        }
        use_pen(out, cell.attr);
        out += glyph_bytes(cell.glyph);
        col += width_of(cell.glyph);
    }
    at_ = {row, to};
    // A cell written into the last column leaves the cursor there, with the
    // next character going to the next line.
    if (window.cols > 0) at_.col = std::min(at_.col, window.cols);
}

// The shortest sequence that takes the cursor from where it is to a cell.
std::string ScreenWriter::move(int row, int col, WindowSize window) const
{
    const bool at_line_end = window.cols > 0 && at_.col >= window.cols;
    if (at_.row == row && at_.col == col && !at_line_end) return "";
    std::string best = position(row, col);
    const int down = row - at_.row;
    const std::string vertical = down >= 0 ? step(down, 'B') : step(-down, 'A');
    if (at_line_end) {
        // Only a carriage return is sure to leave the last column as it
        // should; from the line start on, anything goes.
        keep_shorter(best, "\r" + vertical + step(col, 'C'));
    } else {
        const int right = col - at_.col;
        keep_shorter(best, vertical + (right >= 0 ? step(right, 'C') : step(-right, 'D')));
        keep_shorter(best, vertical + "\r" + step(col, 'C'));
    }
    if (down > 0 && down <= 3) {
        std::string lines;
        for (int i = 0; i < down; ++i) lines += "\r\n";
        keep_shorter(best, lines + step(col, 'C'));
    }
    return best;
}

// Takes the cursor to a cell of the row: by a move, or by writing again the
// unchanged cells on the way when that is shorter.
void ScreenWriter::reach(std::string& out, int row, int col, WindowSize window)
{
    const std::string jump = move(row, col, window);
    if (jump.empty()) return;
    if (at_.row == row && at_.col < col && (window.cols == 0 || at_.col < window.cols) &&
        cost_of_cells(row, at_.col, col, pen_) <= jump.size()) {
        write_cells(out, row, at_.col, col, window);
        return;
    }
    out += jump;
    at_ = {row, col};
}

void ScreenWriter::change_row(std::string& out, int row, WindowSize window)
{
    const auto r = static_cast<size_t>(row);
    if (r < drawn_.size() && r < shown_.size() && drawn_[r] == shown_[r]) return;
    const int drawn_end = content_end(drawn_, row);
    const int shown_end = content_end(shown_, row);
    for (int col = 0; col < drawn_end;) {
        const Cell& cell = cell_at(drawn_, row, col);
        const int width = width_of(cell.glyph);
        const bool changed = cell != cell_at(shown_, row, col) ||
                             (width == 2 && cell_at(drawn_, row, col + 1) != cell_at(shown_, row, col + 1));
        if (changed) {
            reach(out, row, col, window);
            write_cells(out, row, col, col + width, window);
        }
        col += width;
    }
    if (shown_end <= drawn_end) return;
    // The line became shorter: blanks, or an erase to its end.
    reach(out, row, drawn_end, window);
    const size_t erase = erase_line.size() + sgr_change(pen_, default_attr).size();
    if (cost_of_cells(row, drawn_end, shown_end, pen_) < erase) {
        write_cells(out, row, drawn_end, shown_end, window);
    } else {
        use_pen(out, default_attr);
        out += erase_line;
    }
}

// The cursor and the colour where drawing everything would leave them. With
// the cursor hidden neither shows, and the frames that follow start from
// wherever they are.
void ScreenWriter::settle_cursor(std::string& out, WindowSize window)
{
    if (window.cols > 0 && col_ >= window.cols) {
        if (at_.row != row_ || at_.col < window.cols) {
            int last = col_ - 1;
            if (cell_at(drawn_, row_, last).glyph == right_half) --last;
            reach(out, row_, last, window);
            write_cells(out, row_, last, col_, window);
        }
    } else {
        reach(out, row_, col_, window);
    }
    if (sent_attr_ >= 0) use_pen(out, static_cast<std::uint16_t>(sent_attr_));
}

void ScreenWriter::repainted(std::string& out)
{
    out.clear();
    use_pen(out, default_attr);
    out += clear_screen;
    out += log_;
    at_ = {row_, col_};
    pen_ = sent_attr_;
}

std::string ScreenWriter::changes(WindowSize window)
{
    std::string out;
    stuck_ = false;
    const Cursor at_before = at_;
    const int pen_before = pen_;
    if (shown_known_ && window == shown_size_) {
        int tail = static_cast<int>(drawn_.size());
        while (tail > 0 && content_end(drawn_, tail - 1) == 0) --tail;
        for (int row = 0; row < tail; ++row) change_row(out, row, window);
        // Whatever shows below the last line drawn goes in one erase.
        for (int row = tail; row < static_cast<int>(shown_.size()); ++row) {
            if (content_end(shown_, row) == 0) continue;
            reach(out, tail, 0, window);
            use_pen(out, default_attr);
            out += erase_below;
            break;
        }
        if (cursor_wanted_ || placing_cursor_) settle_cursor(out, window);
    }
    const size_t full_size = reset_colour.size() + clear_screen.size() + log_.size();
    // An answer echoed past the window's edge was wrapped by the terminal
    // onto lines the grid does not know: draw whole until after the next
    // clear.
    const bool echo_wrapped = window.cols > 0 && echo_widest_ > window.cols;
    if (!shown_known_ || window != shown_size_ || stuck_ || echo_wrapped || out.size() > full_size) {
        at_ = at_before;
        pen_ = pen_before;
        repainted(out);
    }
    shown_ = drawn_;
    shown_known_ = !echo_wrapped;
    shown_size_ = window;
    return out;
}

std::string ScreenWriter::frame(WindowSize window)
{
    const WindowSize need = needed();
    const bool fits = window.rows == 0 || (need.rows <= window.rows && need.cols <= window.cols);
    std::string out;
    if (fits && drawing_ == Drawing::full) {
        out = notice_shown_ ? std::string(reset_colour) + std::string(clear_screen) + log_ : pending_;
        notice_shown_ = false;
    } else if (fits && box_open_) {
        // The box hides the screen: it is drawn again only over a screen
        // drawn again for a new window size.
        if (!box_sent_ || window != box_window_) {
            if (box_sent_) shown_known_ = false;
            out = changes(window);
            out += box_bytes(window, pen_);
            box_sent_ = true;
            box_window_ = window;
            shown_known_ = false;
            pen_ = -1;
        }
        notice_shown_ = false;
    } else if (fits) {
        out = changes(window);
        notice_shown_ = false;
    } else if (!notice_shown_ || notice_size_ != window || notice_needed_ != need) {
        out = notice(window);
        notice_shown_ = true;
        notice_size_ = window;
        notice_needed_ = need;
        shown_known_ = false;
    }
    pending_.clear();
    placing_cursor_ = false;
    if (cursor_wanted_ != cursor_sent_ || !cursor_known_) {
        out += cursor_wanted_ ? "\x1b[?25h" : "\x1b[?25l";
        cursor_sent_ = cursor_wanted_;
        cursor_known_ = true;
    }
    if (out.empty()) return out;
    return std::string(begin_update) + out + std::string(end_update);
}

}  // namespace liguang::platform
