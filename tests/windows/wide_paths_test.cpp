// liguang.exe in a folder with Chinese characters, started from another
// such folder: the announcements are found beside the program and the save
// is written in the working folder. Its input and output are files here.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/console.h"

namespace liguang::platform {
namespace {

namespace fs = std::filesystem;

fs::path this_program()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path);
}

// The build's liguang.exe and strings folder, two folders up from here.
fs::path built_game_folder() { return this_program().parent_path().parent_path().parent_path(); }

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program in `working` with its input and output in files there,
// with the arguments after its name; its exit status.
DWORD play(const fs::path& program, const fs::path& working, const std::string& typed,
           const std::wstring& arguments = L"")
{
    std::ofstream(working / L"按键.txt", std::ios::binary) << typed;
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE in = CreateFileW((working / L"按键.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING,
                            0, nullptr);
    HANDLE out = CreateFileW((working / L"画面.gbk").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                             0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    std::wstring line = L"\"" + program.wstring() + L"\"" + arguments;
    PROCESS_INFORMATION process{};
    DWORD status = 0xFFFFFFFF;
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, working.c_str(), &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, 120000);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
    return status;
}

// A scratch folder named in Chinese characters, with a copy of the game in
// `game` and an empty `working` folder beside it; removed after the test.
struct ChineseFolders {
    ChineseFolders(const std::wstring& name, const std::wstring& game_name, const std::wstring& working_name)
        : scratch(fs::temp_directory_path() / (name + L"-" + std::to_wstring(GetCurrentProcessId()))),
          game(scratch / game_name),
          working(scratch / working_name)
    {
        fs::create_directories(game);
        fs::create_directories(working);
        fs::copy_file(built_game_folder() / "liguang.exe", game / "liguang.exe");
        fs::copy(built_game_folder() / "strings", game / "strings", fs::copy_options::recursive);
    }
    ~ChineseFolders()
    {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    const fs::path scratch, game, working;
};

TEST(WidePaths, AGameFolderWithChineseCharactersWorksFromAnyWorkingFolder)
{
    const ChineseFolders folders(L"砾光迷阵记 测试", L"游戏 文件夹", L"存档目录");
    const fs::path& game = folders.game;
    const fs::path& working = folders.working;
    EXPECT_EQ(program_folder(), this_program().parent_path());

    // Sign in, decline the network, open the announcements (Ctrl+Z), leave
    // them, save with key 0; the end of the input ends the game.
    // clang-format off
    EXPECT_EQ(play(game / "liguang.exe", working, "Qc43\n0\n\x1a" "x0"), 0u);
    // clang-format on
    const std::string screen = contents(working / L"画面.gbk");
    const std::string header = contents(game / "strings" / "notice1.qmz").substr(0, 17);
    EXPECT_EQ(gbk_to_utf8(header), "砾光迷阵记公告1/2");
    EXPECT_NE(screen.find(header), std::string::npos) << "the announcement was read beside the program:\n"
                                                      << gbk_to_utf8(screen);
    EXPECT_EQ(contents(working / "userdata.txt"), "Qc43");
}

// A recording made in a folder named in Chinese characters, then watched by
// its whole path from another folder: the path is read as UTF-8, never in
// the ANSI code page.
TEST(WidePaths, ARecordingInAFolderWithChineseCharactersIsWatchedFromAnotherFolder)
{
    const ChineseFolders folders(L"砾光迷阵记 录像", L"游戏", L"张三 的录像");
    const fs::path& game = folders.game;
    const fs::path& recordings = folders.working;

    // Sign in, decline the network, save with key 0; the end of the input
    // ends the game, and the recording keeps that end.
    EXPECT_EQ(play(game / "liguang.exe", recordings, "Qc43\n0\n0", L" --record \"一局.lgr\""), 0u);
    ASSERT_TRUE(fs::exists(recordings / L"一局.lgr"));
    const fs::path recording = recordings / L"一局.lgr";
    EXPECT_EQ(play(game / "liguang.exe", game, "", L" --replay \"" + recording.wstring() + L"\""), 0u)
        << gbk_to_utf8(contents(game / L"画面.gbk"));
    const std::string watched = contents(game / L"画面.gbk");
    EXPECT_NE(watched.find(utf8_to_gbk("回放")), std::string::npos);
    // The stop line is a line of its own, after the status line.
    EXPECT_NE(watched.find("\nliguang: "), std::string::npos) << gbk_to_utf8(watched);
    EXPECT_FALSE(fs::exists(game / "userdata.txt")) << "watching never saves";
}

}  // namespace
}  // namespace liguang::platform
