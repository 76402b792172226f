// Announcement files that are empty, very large, or not GBK at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_test.h"
#include "menus/screens.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using NoticeInputTest = GameTest;
using platform::utf8_to_gbk;

const std::string footer1 = "<- A 上一页 | 下一页 D ->";
const std::string footer2 = "按任意键返回首页";
const std::string header = "砾光迷阵记公告1/2";  // 17 bytes in GBK

// Shows the announcements, turns to the second page and back, and leaves.
std::vector<Screen> pages_seen(ScriptedConsole& con)
{
    con.frames.clear();
    con.press({"D", "A", "Enter"});
    notice(con);
    return con.frames;
}

TEST_F(NoticeInputTest, EmptyFilesShowEmptyPagesThatStillTurn)
{
    write_file("strings/notice1.qmz", "");
    write_file("strings/notice2.qmz", "");
    const auto pages = pages_seen(con);
    ASSERT_EQ(pages.size(), 3u);
    for (const Screen& page : pages) EXPECT_EQ(page.text(), (std::vector<std::string>{"", "", footer1, footer2}));
    EXPECT_EQ(con.attr, white);
}

// Every page fits the game's smallest window, 80 x 32: its text fills at
// most 28 lines, then come an empty line and the footer.
constexpr int text_lines = 28;
constexpr size_t columns = 80;

// The columns of a row of the screen: a character of GBK is two.
size_t width_of(const Screen& page, int r) { return utf8_to_gbk(page.row(r)).size(); }

TEST_F(NoticeInputTest, AOneMebibyteFileShowsTheLinesThatFitAndTheFooter)
{
    // Numbered lines of Chinese text whose bytes hold none of the marks.
    std::string file = utf8_to_gbk(header) + "\n";
    std::vector<std::string> rows = {header, ""};
    for (int n = 0; file.size() < (1u << 20); ++n) {
        const std::string text = "第" + std::to_string(n) + "条公告正文";
        file += utf8_to_gbk(text) + "\n";
        if (rows.size() < text_lines) rows.push_back(text);
    }
    ASSERT_EQ(file.find_first_of(" LDE"), std::string::npos);
    rows.insert(rows.end(), {"", footer1, footer2});
    write_file("strings/notice1.qmz", file);
    write_file("strings/notice2.qmz", utf8_to_gbk("砾光迷阵记公告2/2\n第二页\n"));
    const auto pages = pages_seen(con);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].text(), rows) << "the first page differs from its file";
    EXPECT_EQ(pages[1].row(2), "第二页");
    EXPECT_EQ(pages[2].text(), rows) << "the first page differs after turning back";
    EXPECT_EQ(pages[0].attr_of(0, header), bright_blue);
    EXPECT_EQ(pages[0].attr_of(text_lines - 1, rows[text_lines - 1]), white);
}

// Files of nothing but one mark, or one endless line, as large as is read:
// each page is cut to the smallest window, shows its footer last, and the
// keys act on it as on any page.
TEST_F(NoticeInputTest, HostilePagesAreCutToTheSmallestWindowAndTheKeysStillAct)
{
    const std::string body_limit(4 << 20, ' ');
    const std::string banner = "◎新·砾光迷阵记◎";
    const std::string greeting = "祝大家2026马年快乐!";
    struct Case {
        const char* what;
        std::string body;                // GBK bytes after the header line
        std::vector<std::string> shown;  // the rows under the header and its empty line
        size_t widest;                   // the cells of the widest row
    };
    std::vector<std::string> banners;
    for (int r = 2; r < text_lines; ++r) banners.push_back(r % 2 == 0 ? banner : greeting);
    std::vector<std::string> line_breaks(text_lines - 2, "");
    const Case cases[] = {
        {"a page of D", std::string(body_limit.size(), 'D'), {""}, columns},
        {"a page of E", std::string(body_limit.size(), 'E'), {""}, columns},
        {"a page of L", std::string(body_limit.size(), 'L'), banners, utf8_to_gbk(greeting).size()},
        {"a page of line breaks", body_limit, line_breaks, 0},
        {"one endless line of characters, then a short one",
         [] {
             std::string line;
             while (line.size() < (2u << 20)) line += utf8_to_gbk("中");
             return line + "\n" + utf8_to_gbk("后") + "\n";
         }(),
         {[] {
              std::string row;
              for (size_t i = 0; i < columns / 2; ++i) row += "中";
              return row;
          }(),
          "后"},
         columns},
        {"a character that would pass the last column cuts the rest of its line",
         std::string(columns - 1, 'x') + utf8_to_gbk("中") + "z\n" + "y\n",
         {std::string(columns - 1, 'x'), "y"},
         columns - 1},
        {"a banner cut at the last column keeps its second line",
         std::string(columns - 10, 'x') + "L\n",
         {std::string(columns - 10, 'x') + "◎新·砾光", greeting, ""},
         columns},
    };
    for (const Case& c : cases) {
        write_file("strings/notice1.qmz", utf8_to_gbk(header) + "\n" + c.body);
        write_file("strings/notice2.qmz", utf8_to_gbk(header) + "\n" + c.body);
        const auto pages = pages_seen(con);
        ASSERT_EQ(pages.size(), 3u) << c.what << ": D, A and Enter each act";
        std::vector<std::string> rows = {header, ""};
        rows.insert(rows.end(), c.shown.begin(), c.shown.end());
        rows.insert(rows.end(), {"", footer1, footer2});
        for (const Screen& page : pages) {
            EXPECT_EQ(page.text(), rows) << c.what;
            size_t widest = 0;
            for (int r = 0; r < page.height(); ++r) {
                const size_t cells = page.rows[static_cast<size_t>(r)].size();
                if (r > 0 && r < page.height() - 2) widest = std::max(widest, cells);
                EXPECT_LE(width_of(page, r), columns) << c.what << " row " << r;
            }
            EXPECT_EQ(widest, c.widest) << c.what;
            EXPECT_LE(page.height(), 31) << c.what;
        }
    }
}

TEST_F(NoticeInputTest, BytesThatAreNotGbkShowAsUnknownCharactersAndLoseNothingAround)
{
    struct Case {
        const char* what;
        std::string body;  // GBK bytes after the header line
        std::vector<std::string> rows;
    };
    const std::string before = utf8_to_gbk("前");
    const std::string after = utf8_to_gbk("后");
    const Case cases[] = {
        {"a byte that starts no character", before + "\xFF" + after + "\n", {"前?后"}},
        {"a character cut at the line end", before + "\xB0\n" + after + "\n", {"前?", "后"}},
        {"a lead byte before a line-break mark", before + "\xB0 " + after + "\n", {"前?", "后"}},
        {"a character cut at the end of the file", before + "\xB0", {"前?"}},
        {"a lead byte takes the next lead byte as its trail", "\xB0\xB0\xB0\n", {"鞍?"}},
    };
    for (const Case& c : cases) {
        write_file("strings/notice1.qmz", utf8_to_gbk(header) + "\n" + c.body);
        con.frames.clear();
        con.press({"Enter"});
        notice(con);
        ASSERT_EQ(con.frames.size(), 1u) << c.what;
        std::vector<std::string> rows = {header, ""};
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        rows.insert(rows.end(), {"", footer1, footer2});
        EXPECT_EQ(con.frames[0].text(), rows) << c.what;
        EXPECT_EQ(con.attr, white) << c.what;
    }
}

}  // namespace
}  // namespace liguang::testing
