/*
 * Feeds typed text to read and checks what the sign-in leaves in the globals, on the screen, and
 * in the console's records of pauses, wipes and fetches. A save code holds one character each for
 * coins, progress, achievements and purchases, and the network answer follows it. Only the answer
 * 1 leads to a fetch of the version file, whose first line decides news. The host for that fetch
 * comes from LIGUANG_HOST, so the fixture keeps that variable unset around each test.
 */
#include <gtest/gtest.h>

#include "environment.h"
#include "game_test.h"
#include "progress/save_code.h"
#include "progress/signin.h"
#include "progress/state.h"
#include "progress/web_host.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

// The address asked for while LIGUANG_HOST is unset. The scripted server is keyed by the full
// address, so a served file is found only if the game asks for exactly this one.
const std::string version_url = "https://liguang.games/qmz/data.txt";

class SigninTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A value inherited from the shell running the tests would change the address and make the
        // version tests miss their served file.
        unset_env("LIGUANG_HOST");
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a host set by one test would otherwise
        // reach the tests after it.
        unset_env("LIGUANG_HOST");
        GameTest::TearDown();
    }

    // Runs the sign-in; the exit status when it ended the program, else -1.
    int sign_in(const std::string& typed)
    {
        con.type(typed);
        try {
            // Ending the program arrives here as an exception, which lets a test examine the
            // globals and the screen afterwards.
            read(con);
        } catch (const ProgramEnded& ended) {
            return ended.status;
        }
        return -1;
    }
};

TEST_F(SigninTest, ShowsTheSignInScreenWithItsColours)
{
    // Hidden first, so that the later check proves the sign-in itself turns the cursor on.
    con.show_cursor(false);
    const std::string initial = code_for(0, 0);
    // The program ends at the empty code, so the screen stays as drawn.
    EXPECT_EQ(sign_in(""), 1);
    EXPECT_TRUE(con.cursor_visible);
    const Screen& s = con.screen;
    EXPECT_EQ(s.row(0), "◎新·砾光迷阵记◎");
    EXPECT_EQ(s.row(1), "祝大家2026马年快乐!");
    struct Line {
        int row;
        std::string text;
        int attr;
    };
    const Line lines[] = {
        {2, "当前版本:v1.0.1", white},
        {3, "离线登录", grey},
        {4, "请输入读档码(./file/userdata.txt)", bright_green},
        {5, "初始存档码:" + initial, bright_blue},
    };
    for (const Line& l : lines) {
        EXPECT_EQ(s.row(l.row), l.text);
        EXPECT_EQ(s.attr_of(l.row, l.text), l.attr) << l.text;
    }
    // Spells the initial code out: the first coin character stands for 0 coins, followed by 0 for
    // progress and for each of the two flag characters.
    EXPECT_EQ(initial, std::string(1, C_O_I_N[0]) + "000");
}

TEST_F(SigninTest, TheInitialCodeStartsAFreshGameWithNoMessage)
{
    // Starts from leftovers of another game, so the zeros below must come from the typed code and
    // not from a state that was already empty.
    coin = 90;
    ac[1] = shop[0] = cs[1] = 1;
    EXPECT_EQ(sign_in(code_for(0, 0) + "\n0\n"), -1);
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(cs[1], 0);
    EXPECT_EQ(ac[0] + ac[1] + ac[2] + shop[0] + shop[1], 0);
    EXPECT_TRUE(con.sleeps.empty());
    EXPECT_EQ(con.screen.height(), 0) << "the sign-in ends on a cleared screen";
    EXPECT_EQ(con.attr, bright_green) << "bright green stays in force";
    EXPECT_TRUE(con.fetched.empty());
}

TEST_F(SigninTest, ReadsEveryFieldOfATypedCode)
{
    // 120 coins is the character at index 12 of C_O_I_N, and progress 5 is the letter e. Flags are
    // packed with the first as the lowest bit, so 1 0 1 becomes 5 and 1 0 becomes 1, and the code
    // ends in e51.
    EXPECT_EQ(sign_in(code_for(120, 5, {1, 0, 1}, {1, 0}) + "\n0\n"), -1);
    EXPECT_EQ(coin, 120);
    EXPECT_EQ(cs[1], 5);
    EXPECT_EQ((std::vector<int>{ac[0], ac[1], ac[2]}), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ((std::vector<int>{shop[0], shop[1]}), (std::vector<int>{1, 0}));
}

TEST_F(SigninTest, AProgressCharacterOutsideTheAlphabetEndsTheProgramWithStatusOne)
{
    const std::string coin_char(1, C_O_I_N[3]);
    // Progress is written as 0 or a lowercase letter from a to g, so the digit 1 and a capital A
    // are refused just like letters past g.
    for (const std::string progress : {"h", "z", "1", "9", "A"}) {
        con.clear();
        con.sleeps.clear();
        EXPECT_EQ(sign_in(coin_char + progress + "00\n0\n"), 1) << progress;
        const int r = con.screen.row_of("读入存档码错误,代码:0x01");
        ASSERT_GE(r, 0) << progress;
        EXPECT_EQ(con.screen.attr_of(r, "读入存档码错误,代码:0x01"), bright_red);
        EXPECT_EQ(con.sleeps, std::vector<int>{1000});
        EXPECT_FALSE(has_file("userdata.txt"));
    }
    for (const std::string progress : {"0", "a", "d", "g"}) {
        EXPECT_EQ(sign_in(coin_char + progress + "00\n0\n"), -1) << progress;
        EXPECT_EQ(cs[1], progress_of(progress[0]));
    }
}

TEST_F(SigninTest, AOneCharacterCodeShowsTheDataErrorTwiceThenTheCodeError)
{
    // The coin is stored before the later characters are examined, so 40 remains although the
    // program ends. Both missing flag characters are reported before the missing progress, which
    // gives three pauses with the code error last.
    EXPECT_EQ(sign_in(std::string(1, C_O_I_N[4]) + "\n0\n"), 1);
    EXPECT_EQ(coin, 40);
    const auto text = con.screen.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), "读入数据错误,请检查你的输入"), 2);
    EXPECT_EQ(con.sleeps, (std::vector<int>{1000, 1000, 1000}));
    EXPECT_EQ(text.back(), "读入存档码错误,代码:0x01");
}

TEST_F(SigninTest, ALongCodeIsReadFromItsFirstFourCharacters)
{
    // Characters after the fourth are dropped with the code and do not disturb the answer on the
    // next line.
    EXPECT_EQ(sign_in(code_for(20, 2, {0, 1, 0}, {0, 0}) + "zz!9\n0\n"), -1);
    EXPECT_EQ(coin, 20);
    EXPECT_EQ(cs[1], 2);
    EXPECT_EQ(ac[1], 1);
}

TEST_F(SigninTest, ABadAchievementCharacterStillReadsThePurchases)
{
    // The x is no hex digit, so the achievements become 0 after one error and one pause; reading
    // goes on, and the 1 still gives the gun.
    EXPECT_EQ(sign_in(std::string(1, C_O_I_N[1]) + "ax1\n0\n"), -1);
    EXPECT_EQ(ac[0] + ac[1] + ac[2], 0);
    EXPECT_EQ(shop[0], 1);
    EXPECT_EQ(con.sleeps, std::vector<int>{1000});
}

TEST_F(SigninTest, AsksForTheNetworkAndOnlyOneAllowsIt)
{
    struct Case {
        std::string answer;
        int ly;
    };
    // The number is stored as typed, so 2 ends up in ly without causing a fetch. The x after it
    // must bring ly back to 0, which shows that a bad answer does not keep the earlier value.
    const Case cases[] = {{"0", 0}, {"2", 2}, {"x", 0}, {"1", 1}};
    for (const Case& c : cases) {
        con.fetched.clear();
        EXPECT_EQ(sign_in(code_for(0, 0) + "\n" + c.answer + "\n"), -1);
        EXPECT_EQ(ly, c.ly) << c.answer;
        EXPECT_EQ(con.fetched.size(), c.ly == 1 ? 1u : 0u) << c.answer;
        EXPECT_EQ(news, 0);
    }
}

TEST_F(SigninTest, AsksTheNetworkQuestionThenShowsTheLoadingLine)
{
    EXPECT_EQ(sign_in(code_for(0, 0) + "\n0\n"), -1);
    // The console records the screen at each wipe. Index 1 is the sign-in screen with the question
    // on it, and index 2 is the loading line.
    ASSERT_EQ(con.wiped.size(), 3u);
    const Screen& asked = con.wiped[1];
    const std::string question = "是否允许游戏访问您的网络?(0否/1是)";
    EXPECT_EQ(asked.row(6), question);
    EXPECT_EQ(asked.attr_of(6, question), bright_green);
    const Screen& loading = con.wiped[2];
    EXPECT_EQ(loading.text(), std::vector<std::string>{"资源加载中,请稍候..."});
    EXPECT_EQ(loading.attr_of(0, "资源加载中,请稍候..."), bright_green);
}

TEST_F(SigninTest, TheVersionFileAnnouncesANewerVersionOnlyWithAFirstLineOfTwo)
{
    struct Case {
        const char* served;  // nullptr: the fetch fails
        int news;
    };
    // The first line must be exactly 2 once its line ending is gone. A carriage return is
    // accepted, but a trailing space or a further digit is not, and later lines do not matter.
    const Case cases[] = {
        {"2", 1},    {"2\n", 1}, {"2\r\n", 1}, {"2\nold\n", 1}, {"2 \n", 0},
        {"21\n", 0}, {"1\n", 0}, {"", 0},      {nullptr, 0},
    };
    for (const Case& c : cases) {
        // A sign-in does not clear news by itself, so without this reset one positive case would
        // carry over into the next.
        news = 0;
        con.server.clear();
        if (c.served) con.server[version_url] = c.served;
        EXPECT_EQ(sign_in(code_for(0, 0) + "\n1\n"), -1);
        EXPECT_EQ(news, c.news) << (c.served ? c.served : "(no file)");
    }
}

TEST_F(SigninTest, ALaterSignInThatDeclinesKeepsTheNotice)
{
    con.server[version_url] = "2\n";
    EXPECT_EQ(sign_in(code_for(0, 0) + "\n1\n"), -1);
    EXPECT_EQ(news, 1);
    EXPECT_EQ(sign_in(code_for(0, 3) + "\n0\n"), -1);
    EXPECT_EQ(news, 1);
    EXPECT_EQ(cs[1], 3);
}

TEST_F(SigninTest, CodeAndAnswerTypedOnOneLine)
{
    con.server[version_url] = "2";
    EXPECT_EQ(sign_in(code_for(10, 1) + " 1\n"), -1);
    EXPECT_EQ(coin, 10);
    EXPECT_EQ(ly, 1);
    EXPECT_EQ(news, 1);
}

TEST_F(SigninTest, ANonNumberAnswerLeavesTheRestOfItsLineUnread)
{
    // The word after yes must not be taken as the next code; the second sign-in has to start at
    // the following line, which gives 30 coins and progress 2.
    EXPECT_EQ(sign_in(code_for(0, 0) + "\nyes please\n" + code_for(30, 2) + "\n0\n"), -1);
    EXPECT_EQ(ly, 0);
    read(con);  // the second sign-in reads the next line
    EXPECT_EQ(coin, 30);
    EXPECT_EQ(cs[1], 2);
}

TEST_F(SigninTest, WebHostSetting)
{
    struct Case {
        const char* value;
        std::string url;
    };
    // An empty result means that there is no address to ask. A host may carry a port, but 99999 is
    // above the highest port number, and a slash, a space or a leading dash is refused. The words
    // that switch the check off count only as the whole value, in either case for none, so
    // nonesuch.org is still a host.
    const Case cases[] = {
        {"example.org", "https://example.org/qmz/data.txt"},
        {"127.0.0.1:8443", "https://127.0.0.1:8443/qmz/data.txt"},
        {"evil.org/x", ""},
        {"a b", ""},
        {"host;rm -rf", ""},
        {"-oProxy", ""},
        {"host:99999", ""},
        {"", ""},
        {"none", ""},
        {"NONE", ""},
        {"off", ""},
        {"0", ""},
        {"nonesuch.org", "https://nonesuch.org/qmz/data.txt"},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        if (*c.value == '\0') continue;  // Windows holds no empty variables
#endif
        set_env("LIGUANG_HOST", c.value);
        EXPECT_EQ(web_url("/qmz/data.txt"), c.url) << c.value;
    }
}

TEST_F(SigninTest, AHostThatIsNotPlainTurnsTheVersionCheckOff)
{
    set_env("LIGUANG_HOST", "x.org/../y");
    EXPECT_EQ(sign_in(code_for(0, 0) + "\n1\n"), -1);
    // The player's answer is kept as given; only the fetch is left out.
    EXPECT_EQ(ly, 1);
    EXPECT_TRUE(con.fetched.empty());
}

}  // namespace
}  // namespace liguang::testing
