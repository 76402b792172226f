// The announcements: two pages of news, each a file of the game's strings.
// A page starts with a 17-byte header in bright blue; in the body, byte by
// byte, a space breaks the line, 'L' draws the title banner, and 'D' and 'E'
// write runs of spaces that centre a line.
#include "menus/notice.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/narration.h"
#include "console/services.h"
#include "menus/screens.h"

namespace liguang {
namespace {

constexpr int page_count = 2;
constexpr size_t header_bytes = 17;
// Far above any real announcement.
constexpr size_t notice_byte_limit = 4 << 20;
const std::string wide_indent(54, ' ');    // 'D'
const std::string narrow_indent(49, ' ');  // 'E'

// Where announcement file n is read from.
std::filesystem::path notice_file(int n)
{
    return platform::data_path(n == 1 ? "./strings/notice1.qmz" : "./strings/notice2.qmz");
}

void write_body(Console& handle, std::string_view body)
{
    for (const char& byte : body) {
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
    color(handle, bright_blue);
    handle.write(header);
    handle.write("\n");
    colorclear(handle);
    write_body(handle, all.substr(header.size()));
    handle.write("\n");
    line(handle, "<- A 上一页 | 下一页 D ->\n按任意键返回首页");
}

}  // namespace

// The start of an announcement file, at most notice_byte_limit bytes; empty
// when it is no regular file (a pipe would never end, a device never stop).
std::string bounded_read(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::string();
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    char block[65536];
    while (bytes.size() < notice_byte_limit && file.read(block, sizeof block).gcount() > 0)
        bytes.append(block, std::min(static_cast<size_t>(file.gcount()), notice_byte_limit - bytes.size()));
    return bytes;
}

std::string notice_in(int n)
{
    std::istringstream file(bounded_read(notice_file(n)));
    std::string text;
    std::string line_read;
    while (std::getline(file, line_read)) {
        if (!line_read.empty() && line_read.back() == '\r') line_read.pop_back();
        text += line_read;
        text += '\n';
    }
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
