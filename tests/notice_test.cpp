/*
 * Checks how the announcement screen lays out two GBK files as pages and answers keys. The tests
 * put files in the test's own directory, queue keys on the scripted console, run the screen and
 * compare the frames it drew, by row and by colour. Keys are queued before the run and end with
 * one that leaves. Frames gather across runs, so the loops over cases clear them first. Behind the
 * layout is one rule: the first 17 bytes are a header written as it stands, and after them the
 * bytes D, E, L and space act as marks. The last tests hold the shipped files to it.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_test.h"
#include "menus/home.h"
#include "menus/notice.h"
#include "menus/screens.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using NoticeTest = GameTest;
using platform::utf8_to_gbk;

const std::string footer1 = "<- A 上一页 | 下一页 D ->";
const std::string footer2 = "按任意键返回首页";

// The header is counted in bytes, not lines, and a line break is written after it. With a first
// line of exactly 17 bytes (7 characters of 2 bytes and "1/2"), the file's own line end comes on
// top of that break, which gives the empty row 1.
TEST_F(NoticeTest, LaysOutHeaderAndBodyByteByByte)
{
    struct Case {
        const char* what;
        std::string file;  // UTF-8, stored as GBK
        std::vector<std::string> rows;
        // This is 2 when the 17 bytes cross a line end: 公告一 and its line end take 7 bytes, so the
        // 10 bytes of 第二行的文 still belong to the header and 字很长 starts the body.
        int header_rows;  // rows drawn in bright blue from their first column
    };
    const std::string banner_row = "◎新·砾光迷阵记◎";
    // In the body a D becomes 54 spaces, an E 49 spaces, and a space ends the line, so "a b" takes
    // two rows. An L finishes its row with the banner, puts the greeting on the next, and lets the
    // text go on in a row of its own.
    const Case cases[] = {
        {"a text of 10 bytes is all header", "公告一abc\n", {"公告一abc", "", "", footer1, footer2}, 1},
        {"a first line of exactly 17 bytes",
         "砾光迷阵记公告1/2\n正文\n",
         {"砾光迷阵记公告1/2", "", "正文", "", footer1, footer2},
         1},
        {"a shorter first line runs on into the next",
         "公告一\n第二行的文字很长\n",
         {"公告一", "第二行的文", "字很长", "", footer1, footer2},
         2},
        {"CR LF line ends are not part of the lines",
         "公告一\r\n第二行的文字很长\r\n",
         {"公告一", "第二行的文", "字很长", "", footer1, footer2},
         2},
        {"the last line gets a line end of its own",
         "砾光迷阵记公告1/2\n正文",
         {"砾光迷阵记公告1/2", "", "正文", "", footer1, footer2},
         1},
        {"marks in the header are written as they are, in the body they act",
         "L D E 公告 v1.0.1\nD中\nE心\na b\n",
         {"L D E 公告 v1.0.1", "", std::string(54, ' ') + "中", std::string(49, ' ') + "心", "a", "b", "", footer1,
          footer2},
         1},
        {"an L in the body draws the title banner",
         "砾光迷阵记公告1/2\n开始L结束\n",
         {"砾光迷阵记公告1/2", "", "开始" + banner_row, "祝大家2026马年快乐!", "结束", "", footer1, footer2},
         1},
    };
    for (const Case& c : cases) {
        write_file("strings/notice1.qmz", utf8_to_gbk(c.file));
        con.frames.clear();
        con.press({"Space"});
        ASSERT_TRUE(run([&] { notice(con); })) << c.what;
        ASSERT_EQ(con.frames.size(), 1u);
        const Screen& page = con.frames[0];
        EXPECT_EQ(page.text(), c.rows) << c.what;
        for (int r = 0; r < c.header_rows; ++r)
            EXPECT_EQ(page.attr_of(r, c.rows[static_cast<size_t>(r)]), bright_blue) << c.what << " row " << r;
        // Below the header each row is white, the footer included. Rows with the banner or the
        // greeting are passed over because they bring their own colours, and empty rows because
        // they have no text to look up.
        for (int r = c.header_rows; r < page.height(); ++r) {
            const std::string& text = page.row(r);
            if (text.empty() || page.find(r, banner_row) >= 0 || text == "祝大家2026马年快乐!") continue;
            EXPECT_EQ(page.attr_of(r, text), white) << c.what << " row " << r;
        }
        // The colour left on the console after leaving must be white too, so that a header or
        // banner colour does not run on into what is drawn next.
        EXPECT_EQ(con.attr, white);
    }
}

// One row can hold several colours: row 2 starts with 开始 in white and goes on with the banner in
// 109 and 96. The colour has to return to white after the greeting, or 结束 on row 4 would take 71.
TEST_F(NoticeTest, BannerMarkDrawsTheBannerInItsOwnColoursAndTheBodyGoesOnInWhite)
{
    write_file("strings/notice1.qmz", utf8_to_gbk("砾光迷阵记公告1/2\n开始L结束\n"));
    con.press({"Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    const Screen& page = con.frames[0];
    EXPECT_EQ(page.attr_of(2, "开始"), white);
    EXPECT_EQ(page.attr_of(2, "新"), 109);
    EXPECT_EQ(page.attr_of(2, "·"), 96);
    EXPECT_EQ(page.attr_of(3, "祝大家2026马年快乐!"), 71);
    EXPECT_EQ(page.attr_of(4, "结束"), white);
}

TEST_F(NoticeTest, TrailByteOfACharacterActsAsAMark)
{
    // 癓 is the GBK bytes B0 4C: its trail byte is an 'L'.
    write_file("strings/notice1.qmz", utf8_to_gbk("砾光迷阵记公告1/2\n癓\n"));
    con.press({"Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    const Screen& page = con.frames[0];
    // The layout looks at single bytes, so the 4C draws the banner and 癓 appears on no row, for
    // which row_of gives -1. The greeting's row is asserted before it serves as a row number
    // below.
    EXPECT_EQ(page.row_of("癓"), -1);
    const int greeting = page.row_of("祝大家2026马年快乐!");
    ASSERT_GE(greeting, 0) << page.joined();
    EXPECT_EQ(page.attr_of(greeting, "祝大家2026马年快乐!"), 71);
}

// No file is written here. D shows page 2, the first A page 1, the second A goes round to page 2,
// and Space leaves: four frames, all with only the footer.
TEST_F(NoticeTest, MissingFilesShowEmptyPagesThatStillTurn)
{
    con.press({"D", "A", "A", "Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    ASSERT_EQ(con.frames.size(), 4u);
    for (const Screen& page : con.frames) EXPECT_EQ(page.text(), (std::vector<std::string>{"", "", footer1, footer2}));
}

#ifndef _WIN32
// A pipe would never end and a device never stop: neither is read.
TEST_F(NoticeTest, AnAnnouncementThatIsNoRegularFileCountsAsMissing)
{
    // The directory has to be made first, since neither mkfifo nor create_symlink makes a missing
    // parent. Opening a pipe without a writer would block the test, so the kind of file must be
    // known before it is opened. The link shows that its target counts, not the link itself.
    std::filesystem::create_directory(dir / "strings");
    ASSERT_EQ(mkfifo((dir / "strings/notice1.qmz").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "strings/notice2.qmz");
    con.press({"D", "Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    ASSERT_EQ(con.frames.size(), 2u);
    for (const Screen& page : con.frames) EXPECT_EQ(page.text(), (std::vector<std::string>{"", "", footer1, footer2}));
}
#endif

// Only a range is fixed: the bound lies above 1 MiB and below the 64 MiB of body written here. The
// first 18 bytes, the header and its line end, show that the text is cut at its end and not at its
// start.
TEST_F(NoticeTest, AnAnnouncementIsReadUpToABoundFarAboveAnyRealOne)
{
    const std::string header = "砾光迷阵记公告1/2";
    write_file("strings/notice1.qmz", utf8_to_gbk(header) + "\n" + std::string(64 << 20, 'x'));
    const std::string text = notice_in(1);
    EXPECT_EQ(text.substr(0, 18), utf8_to_gbk(header) + "\n");
    EXPECT_GT(text.size(), 1u << 20);
    EXPECT_LT(text.size(), 64u << 20);
}

// The first page is drawn before any key, and the last key leaves without drawing, so there are as
// many frames as keys. A and D held together turn the page once; with two pages either direction
// leads to the other one.
TEST_F(NoticeTest, AAndDTurnThePagesRoundAndAnyOtherKeyLeaves)
{
    write_file("strings/notice1.qmz", utf8_to_gbk("砾光迷阵记公告1/2\n第一页\n"));
    write_file("strings/notice2.qmz", utf8_to_gbk("砾光迷阵记公告2/2\n第二页\n"));
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> pages_seen;
    };
    const Case cases[] = {
        {{"Space"}, {"第一页"}},
        {{"D", "D", "B"}, {"第一页", "第二页", "第一页"}},
        {{"A", "A", "1"}, {"第一页", "第二页", "第一页"}},
        {{"D", "A", "A+D", "Ctrl+Z"}, {"第一页", "第二页", "第一页", "第二页"}},
        {{"Enter"}, {"第一页"}},
    };
    for (const Case& c : cases) {
        con.frames.clear();
        con.press(c.keys);
        ASSERT_TRUE(run([&] { notice(con); })) << c.keys[0];
        ASSERT_EQ(con.frames.size(), c.pages_seen.size()) << c.keys[0];
        for (size_t i = 0; i < c.pages_seen.size(); ++i) {
            EXPECT_EQ(con.frames[i].row(2), c.pages_seen[i]) << c.keys[0] << " frame " << i;
            EXPECT_EQ(con.frames[i].row(0), c.pages_seen[i] == "第一页" ? "砾光迷阵记公告1/2" : "砾光迷阵记公告2/2");
        }
    }
}

// The frames are not cleared between the two openings: 0 and 1 come from the first, without files,
// and 2 and 3 from the second. Text kept from the first opening would leave the later rows empty.
TEST_F(NoticeTest, ReadsBothFilesAgainAtEveryOpening)
{
    con.press({"D", "Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    write_file("strings/notice1.qmz", utf8_to_gbk("砾光迷阵记公告1/2\n新的第一页\n"));
    write_file("strings/notice2.qmz", utf8_to_gbk("砾光迷阵记公告2/2\n新的第二页\n"));
    con.press({"D", "Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    ASSERT_EQ(con.frames.size(), 4u);
    EXPECT_EQ(con.frames[1].row(0), "");
    EXPECT_EQ(con.frames[2].row(2), "新的第一页");
    EXPECT_EQ(con.frames[3].row(2), "新的第二页");
}

// CR is dropped, an empty line is kept, and a last line without a line end gets one. The number 7,
// neither 1 nor 2, reads the second file.
TEST_F(NoticeTest, LoadsEachFileAsItsLinesWithLineEnds)
{
    write_file("strings/notice1.qmz", "one\r\ntwo");
    write_file("strings/notice2.qmz", "three\n\nfour\n");
    EXPECT_EQ(notice_in(1), "one\ntwo\n");
    EXPECT_EQ(notice_in(2), "three\n\nfour\n");
    EXPECT_EQ(notice_in(7), "three\n\nfour\n");
}

// S closes the announcements and, still held, is seen again by the home screen, which opens the
// shop. That it is three frames means the home screen is not drawn again in between.
TEST_F(NoticeTest, OpensWithCtrlZAndHandsAStillHeldKeyBackToTheHomeScreen)
{
    write_file("strings/notice1.qmz", utf8_to_gbk("砾光迷阵记公告1/2\n第一页\n"));
    con.press({"Ctrl+Z", "S", "B"});
    ASSERT_TRUE(run([&] { home_pass(con); }));
    ASSERT_EQ(con.frames.size(), 3u);
    EXPECT_EQ(con.frames[1].row(0), "砾光迷阵记公告1/2");
    EXPECT_GE(con.frames[2].row_of("嘟噜的良心商店-童叟无欺"), 0);
}

// The announcement files that ship with the game, read from the sources
// before the test moves to its own working directory.
class ShippedNoticeTest : public GameTest {
protected:
    void SetUp() override
    {
        // Binary mode keeps the bytes as shipped, so a CR before a line end would show up in the
        // header check. A file that can't be opened leaves an empty string, which the first
        // assertion of the next test reports.
        for (int n = 1; n <= 2; ++n) {
            std::ifstream in(std::string(LIGUANG_STRINGS_DIR) + "/notice" + std::to_string(n) + ".qmz",
                             std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            shipped[n - 1] = bytes.str();
        }
        GameTest::SetUp();
    }

    std::string shipped[2];
};

TEST_F(ShippedNoticeTest, EachFileHasAWholeHeaderLineAndNoStrayMarks)
{
    for (const std::string& text : shipped) {
        ASSERT_FALSE(text.empty()) << "an announcement file is missing";
        EXPECT_EQ(text.find('\n'), 17u) << "the first line is the 17-byte header";
        // Bytes that are no GBK character would be lost on the way to UTF-8 and could not come
        // back the same.
        EXPECT_EQ(utf8_to_gbk(platform::gbk_to_utf8(text)), text) << "the file is GBK text";
        const std::string first_line = text.substr(0, text.find('\n'));
        // The walk starts at the header's line end, as marks do nothing before it. Each character
        // of two bytes is taken whole, and the extra step keeps its trail from being read as a
        // lead. Space needs no check, since GBK trail bytes start at 0x40. A D, E or L standing
        // alone is allowed: page 1 needs its L for the banner.
        for (size_t i = 17; i < text.size(); ++i) {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x81) continue;
            const char trail = text[i + 1];
            EXPECT_TRUE(trail != 'D' && trail != 'E' && trail != 'L')
                << first_line << ": the character at byte " << i << " would act as a mark";
            ++i;
        }
    }
}

TEST_F(ShippedNoticeTest, BothPagesFitAnEightyColumnTerminal)
{
    write_file("strings/notice1.qmz", shipped[0]);
    write_file("strings/notice2.qmz", shipped[1]);
    con.press({"D", "Space"});
    ASSERT_TRUE(run([&] { notice(con); }));
    ASSERT_EQ(con.frames.size(), 2u);
    for (const Screen& page : con.frames) {
        EXPECT_EQ(page.attr_of(0, page.row(0)), bright_blue);
        EXPECT_EQ(page.row(page.height() - 1), footer2);
        // A GBK character of two bytes fills two columns, so the length in GBK is the width on
        // screen. A '?' would stand for a character that could not be shown, so the shipped texts
        // can't use that sign themselves.
        for (int r = 0; r < page.height(); ++r) EXPECT_LE(utf8_to_gbk(page.row(r)).size(), 80u) << page.row(r);
        EXPECT_EQ(page.joined().find('?'), std::string::npos) << page.joined();
    }
    EXPECT_GE(con.frames[0].row_of("祝大家2026马年快乐!"), 0) << "page 1 shows the title banner";
}

}  // namespace
}  // namespace liguang::testing
