// The announcements: two pages of news, each a file of the game's strings.
// A page starts with a 17-byte header in bright blue; in the body, byte by
// byte, a space breaks the line, 'L' draws the title banner, and 'D' and 'E'
// write runs of spaces that centre a line.
//
// A page is cut to the game's smallest window, 80 columns by 32 lines with
// its footer: whatever a file holds, the screen never asks for a window the
// player cannot have, and its footer, which tells how to leave, always shows.
#include "menus/notice.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "menus/screens.h"
#include "platform/forwarding_console.h"
#include "text/narration.h"
#include "text/services.h"
#include "text/text.h"

namespace liguang {
namespace {

constexpr int page_count = 2;
constexpr size_t header_bytes = 17;
// Far above any real announcement.
constexpr size_t notice_byte_limit = 4 << 20;
const std::string wide_indent(54, ' ');    // 'D'
const std::string narrow_indent(49, ' ');  // 'E'
constexpr int page_columns = platform::smallest_window_columns;
// The lines the header and body may fill: under them come an empty line, the
// two footer lines and the line the cursor ends on.
constexpr int text_lines = platform::smallest_window_rows - 4;

// The console as a page's text sees it: a line is cut at the first character
// that would pass the last column, and the lines past the last are dropped.
// Columns are counted by bytes, a character's two bytes being its two
// columns, so no byte the console might show wider is missed.
class PageArea : public platform::ForwardingConsole {
public:
    explicit PageArea(Console& screen) : ForwardingConsole(screen) {}
    // The last line is done: nothing more can show.
    bool full() const { return line_ >= text_lines; }

    void write(std::string_view gbk) override
    {
        for (const char& byte : gbk) take(byte);
    }

private:
    void take(const char& byte)
    {
        if (full()) return;
        if (byte == '\n') {
            ++line_;
            column_ = 0;
            line_cut_ = trail_ = false;
            inner().write("\n");
            return;
        }
        if (line_cut_) return;
        if (trail_) {
            trail_ = false;
            inner().write(std::string_view(&byte, 1));
            return;
        }
        const int width = is_gbk_lead(static_cast<unsigned char>(byte)) ? 2 : 1;
        if (column_ + width > page_columns) {
            line_cut_ = true;
            return;
        }
        column_ += width;
        trail_ = width == 2;
        inner().write(std::string_view(&byte, 1));
    }

    int line_ = 0;
    int column_ = 0;
    bool line_cut_ = false;  // the rest of the line is cut
    bool trail_ = false;     // the next byte is the second of a character shown
};

// Where announcement file n is read from.
std::filesystem::path notice_file(int n)
{
    return platform::data_path(n == 1 ? "./strings/notice1.qmz" : "./strings/notice2.qmz");
}

void write_body(PageArea& handle, std::string_view body)
{
    for (const char& byte : body) {
        if (handle.full()) return;
        switch (byte) {
        case ' ': handle.write("\n"); break;
        case 'L': logo(handle); break;
        case 'D': handle.write(wide_indent); break;
        case 'E': handle.write(narrow_indent); break;
        default: handle.write(std::string_view(&byte, 1));
        }
    }
}

void show_page(Console& handle, const std::string& text)
{
    const std::string_view all(text);
    const std::string_view header = all.substr(0, header_bytes);
    PageArea area(handle);
    color(area, bright_blue);
    area.write(header);
    area.write("\n");
    colorclear(area);
    write_body(area, all.substr(header.size()));
    handle.write("\n");
    line(handle, "<- A 上一页 | 下一页 D ->\n按任意键返回首页");
}

}  // namespace

// Made in the bytes read, so that a page never needs two copies of them:
// the read leaves room for the line end the text may add.
std::string notice_in(int n)
{
    std::string text = platform::read_file(notice_file(n), notice_byte_limit);
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool ends_line = i + 1 == text.size() || text[i + 1] == '\n';
        if (text[i] == '\r' && ends_line) continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    return text;
}

void notice(Console& handle)
{
    const std::string pages[page_count] = {notice_in(1), notice_in(2)};
    int page = 1;
    for (;;) {
        cls(handle);
        show_page(handle, pages[page - 1]);
        pause(handle);
        if (key(handle, 'A'))
            page = page == 1 ? page_count : page - 1;
        else if (key(handle, 'D'))
            page = page == page_count ? 1 : page + 1;
        else
            return;
    }
}

}  // namespace liguang
