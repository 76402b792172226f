// Announcement files that are empty, very large, or not GBK at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/services.h"
#include "game_test.h"
#include "menus/screens.h"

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

TEST_F(NoticeInputTest, AOneMebibyteFileIsShownWhole)
{
    // Numbered lines of Chinese text whose bytes hold none of the marks.
    std::string file = utf8_to_gbk(header) + "\n";
    std::vector<std::string> rows = {header, ""};
    for (int n = 0; file.size() < (1u << 20); ++n) {
        const std::string text = "第" + std::to_string(n) + "条公告正文";
        file += utf8_to_gbk(text) + "\n";
        rows.push_back(text);
    }
    ASSERT_EQ(file.find_first_of(" LDE"), std::string::npos);
    rows.insert(rows.end(), {"", footer1, footer2});
    write_file("strings/notice1.qmz", file);
    write_file("strings/notice2.qmz", utf8_to_gbk("砾光迷阵记公告2/2\n第二页\n"));
    const auto pages = pages_seen(con);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0].text() == rows) << "the first page differs from its file";
    EXPECT_EQ(pages[1].row(2), "第二页");
    EXPECT_TRUE(pages[2].text() == rows) << "the first page differs after turning back";
    EXPECT_EQ(pages[0].attr_of(0, header), bright_blue);
    const int last = static_cast<int>(rows.size()) - 4;
    EXPECT_EQ(pages[0].attr_of(last, rows[static_cast<size_t>(last)]), white);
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
