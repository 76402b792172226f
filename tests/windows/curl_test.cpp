// The version check's download: curl.exe started from an argument vector,
// its output going to a private file, for a bounded time and size.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "game_test.h"
#include "platform/win32/process.h"

namespace liguang::testing {
namespace {

using platform::command_line;
using platform::curl_arguments;
using platform::quote_argument;
using platform::run_for_output;

// The arguments a program started with this command line reads back.
std::vector<std::wstring> parsed(const std::wstring& line)
{
    int count = 0;
    wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments(words, words + count);
    LocalFree(words);
    return arguments;
}

TEST(CommandLine, QuotesOnlyWhatNeedsIt)
{
    struct Case {
        std::wstring argument, quoted;
    };
    const Case cases[] = {
        {L"-s", L"-s"},
        {L"https://liguang.games/qmz/data.txt", L"https://liguang.games/qmz/data.txt"},
        {L"", L"\"\""},
        {L"two words", L"\"two words\""},
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"C:\\dir with space\\", L"\"C:\\dir with space\\\\\""},
        {L"a\\\\b c", L"\"a\\\\b c\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"tab\there", L"\"tab\there\""},
    };
    for (const Case& c : cases) EXPECT_EQ(quote_argument(c.argument), c.quoted) << c.argument.size();
}

TEST(CommandLine, EveryArgumentReadsBackUnchanged)
{
    const std::vector<std::vector<std::wstring>> vectors = {
        {L"curl.exe", L"-s", L"https://a.example/x?y=1&z=2"},
        {L"prog", L"", L"with space", L"\"quoted\"", L"back\\slash\\", L"\\\\\"mixed\\ \" end\\"},
        {L"prog", L"& del data.txt", L"| more", L"%PATH%", L"^"},
    };
    for (const auto& arguments : vectors) EXPECT_EQ(parsed(command_line(arguments)), arguments);
}

TEST(CurlArguments, ASilentBoundedDownloadOfTheOneAddress)
{
    const std::wstring url = L"https://liguang.games:8443/qmz/data.txt";
    const std::vector<std::wstring> arguments = curl_arguments(url);
    ASSERT_GE(arguments.size(), 6u);
    EXPECT_EQ(arguments.front(), L"curl.exe");
    EXPECT_EQ(arguments.back(), url);
    auto value_of = [&](const std::wstring& option) {
        for (size_t i = 1; i + 1 < arguments.size(); ++i)
            if (arguments[i] == option) return std::stoi(arguments[i + 1]);
        return 0;
    };
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), L"-s"), arguments.end());
    // An error page of the host is no version file: curl fails on it.
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), L"--fail"), arguments.end());
    EXPECT_GT(value_of(L"--max-time"), 0);
    EXPECT_GT(value_of(L"--max-filesize"), 0);
    // Nothing but the address is taken from outside, and it stays one argument.
    EXPECT_EQ(parsed(command_line(arguments)), arguments);
}

using RunToFileTest = GameTest;

// Host names are compared without regard to case, as Windows does.
std::string lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string host_name()
{
    char name[256];
    DWORD size = sizeof(name);
    GetComputerNameExA(ComputerNameDnsHostname, name, &size);
    return lower(std::string(name, size));
}

TEST_F(RunToFileTest, TheProgramsOutputIsWhatComesAndNothingIsLeftBehind)
{
    std::string written = run_for_output({L"hostname.exe"}, 30000);
    EXPECT_EQ(lower(written.substr(0, written.find_first_of("\r\n"))), host_name());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(RunToFileTest, AFailedRunBringsNothing)
{
    struct Case {
        std::vector<std::wstring> arguments;
        unsigned timeout_ms;
    };
    const Case cases[] = {
        {{L"liguang-no-such-program.exe"}, 30000},
        {{L"hostname.exe", L"-z"}, 30000},                 // writes its complaint, ends with status 1
        {{L"ping.exe", L"-n", L"60", L"127.0.0.1"}, 100},  // still running when the time is up
    };
    for (const Case& c : cases) EXPECT_EQ(run_for_output(c.arguments, c.timeout_ms), "") << c.arguments[0];
}

}  // namespace
}  // namespace liguang::testing
