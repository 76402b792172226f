#include "platform/ansi/screen_writer.h"

#include <algorithm>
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

// Console colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4.
int ansi_colour(int console_bits)
{
    return ((console_bits & 1) << 2) | (console_bits & 2) | ((console_bits & 4) >> 2);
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

}  // namespace

std::string sgr(std::uint16_t attr)
{
    if (attr == default_attr) return "\x1b[0m";
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    const int fg_code = (fg & 8 ? 90 : 30) + ansi_colour(fg & 7);
    const int bg_code = bg == 0 ? 49 : (bg & 8 ? 100 : 40) + ansi_colour(bg & 7);
    return "\x1b[" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

void ScreenWriter::send(std::string_view bytes)
{
    pending_.append(bytes);
    log_.append(bytes);
}

void ScreenWriter::put_visible(std::string_view bytes, int width)
{
    if (sent_attr_ != wanted_attr_) {
        send(sgr(wanted_attr_));
        sent_attr_ = wanted_attr_;
    }
    send(bytes);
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
    // Keep the console's two columns for a character the terminal draws in one.
    if (pad_narrow_ && !drawn_wide(first_code_point(shown))) shown.push_back(' ');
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
    if (charset_ == Charset::gbk) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        put_visible(std::string_view(pair, 2), 2);
    } else {
        put_visible(converted(lead, trail), 2);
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
            put_visible("?", 1);
        }
        if (is_gbk_lead(byte)) {
            lead_ = byte;
        } else if (byte == '\n') {
            send("\r\n");
            ++row_;
            col_ = 0;
        } else if (byte >= 0x20 && byte < 0x7F) {
            put_visible(std::string_view(&c, 1), 1);
        }
    }
}

void ScreenWriter::clear()
{
    // Erasing fills with the colour in force: the default one.
    if (sent_attr_ != default_attr) pending_.append(reset_colour);
    pending_.append(clear_screen);
    log_.clear();
    sent_attr_ = default_attr;
    row_ = col_ = widest_ = 0;
    lead_ = -1;
}

void ScreenWriter::echoed(std::string_view bytes)
{
    for (char c : bytes) {
        if (c == '\n') {
            log_.append("\r\n");
            ++row_;
            col_ = 0;
            continue;
        }
        log_.push_back(c);
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) widest_ = std::max(widest_, ++col_);
    }
}

void ScreenWriter::box(std::string_view caption_gbk, std::string_view text_gbk, WindowSize window)
{
    const std::string ok = utf8_to_gbk("确定");
    const int inner = static_cast<int>(std::max({caption_gbk.size(), text_gbk.size(), ok.size() + 4})) + 4;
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
    const std::string blank(static_cast<size_t>(inner), ' ');
    const std::vector<std::string> lines = {
        edge, "|" + centred(caption_gbk) + "|", "|" + blank + "|", "|" + centred(text_gbk) + "|",
        "|" + blank + "|", "|" + centred("[ " + ok + " ]") + "|", edge,
    };
    // The box lies over the screen without becoming part of it.
    const std::string kept_log = log_;
    const int kept_row = row_, kept_col = col_, kept_widest = widest_;
    const std::uint16_t kept_attr = wanted_attr_;
    wanted_attr_ = box_attr;
    for (size_t i = 0; i < lines.size(); ++i) {
        send("\x1b[" + std::to_string(top + static_cast<int>(i)) + ";" + std::to_string(left) + "H");
        text(lines[i]);
    }
    log_ = kept_log;
    row_ = kept_row;
    col_ = kept_col;
    widest_ = kept_widest;
    wanted_attr_ = kept_attr;
}

void ScreenWriter::redraw()
{
    pending_.append(reset_colour);
    pending_.append(clear_screen);
    pending_.append(log_);
    // The box left its own colour in force; the next text sets its own.
    sent_attr_ = -1;
}

std::string ScreenWriter::notice(WindowSize window) const
{
    const WindowSize need = needed();
    std::string text = "窗口太小,画面显示不下。\n本画面需要 " + std::to_string(need.cols) + " 列 " +
                       std::to_string(need.rows) + " 行,当前窗口只有 " + std::to_string(window.cols) + " 列 " +
                       std::to_string(window.rows) + " 行。\n请把窗口调大,画面随即显示。";
    ScreenWriter plain(charset_);
    plain.text(utf8_to_gbk(text));
    return std::string(reset_colour) + std::string(clear_screen) + plain.pending_;
}

std::string ScreenWriter::frame(WindowSize window)
{
    const WindowSize need = needed();
    const bool fits = window.rows == 0 || (need.rows <= window.rows && need.cols <= window.cols);
    std::string out;
    if (fits) {
        out = notice_shown_ ? std::string(reset_colour) + std::string(clear_screen) + log_ : pending_;
        notice_shown_ = false;
    } else if (!notice_shown_ || notice_size_ != window || notice_needed_ != need) {
        out = notice(window);
        notice_shown_ = true;
        notice_size_ = window;
        notice_needed_ = need;
    }
    pending_.clear();
    if (cursor_wanted_ != cursor_sent_) {
        out += cursor_wanted_ ? "\x1b[?25h" : "\x1b[?25l";
        cursor_sent_ = cursor_wanted_;
    }
    if (out.empty()) return out;
    return std::string(begin_update) + out + std::string(end_update);
}

}  // namespace liguang::platform
