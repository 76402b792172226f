/*
 * Puts together the plain text of a report from findings, each holding what was looked at, what
 * was found and what that means. The findings on the console and the commands come ready-made from
 * the platform layer, while those on the announcements and the save folder are made here.
 * check_report joins the title and the three sections into one string and returns it, so printing
 * is left to the caller.
 */
#include "check.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/check.h"
#include "platform/console.h"
#include "platform/text_out.h"

namespace liguang {
namespace {

using platform::Finding;
using platform::in_words;

// Works on the text of the path alone, so a missing file can be named too: with /games as the
// working directory, ./strings/a.qmz becomes /games/strings/a.qmz. If no absolute form can be had,
// the path is tidied as it was given.
std::string path_text(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    const std::u8string utf8 = (error ? path : whole).lexically_normal().u8string();
    return std::string(utf8.begin(), utf8.end());
}

Finding announcement(int n)
{
    const std::string name = "./strings/notice" + std::to_string(n) + ".qmz";
    const std::filesystem::path found = platform::data_path(name);
    std::error_code error;
    // With an error code this call gives false rather than throwing, so a path that cannot be
    // examined is reported as not found.
    const bool there = std::filesystem::is_regular_file(found, error);
    return {in_words("公告 ", "announcement ") + std::to_string(n),
            there ? path_text(found) : in_words("没有找到", "not found"),
            there ? in_words("按 Ctrl+Z 时显示", "shown by Ctrl+Z")
                  : in_words("公告页面会是空的;请把 strings 文件夹和游戏放在一起",
                             "the announcements will be empty: keep the strings folder with the game")};
}

std::vector<Finding> file_findings()
{
    std::vector<Finding> found{announcement(1), announcement(2)};
    std::error_code error;
    const std::string here = path_text(std::filesystem::current_path(error));
    const bool writable = platform::can_write_working_directory();
    found.push_back({in_words("存档文件夹", "save folder"), here,
                     writable
                         ? in_words("可以写入:按 0 存档时写入这里的 userdata.txt",
                                    "can be written: key 0 saves to userdata.txt here")
                         : in_words("不能写入:存档会失败,请在能写入的文件夹中启动游戏",
                                    "cannot be written: saving will fail; start the game in a folder you can write")});
    return found;
}

void add_section(std::string& report, const std::string& title, const std::vector<Finding>& findings)
{
    report += title + "\n";
    // A finding takes two lines, with its meaning indented below.
    for (const Finding& f : findings)
        report += "  " + f.what + in_words(":", ": ") + f.found + "\n      " + f.meaning + "\n";
}

}  // namespace

std::string check_report(const char* version)
{
    std::string report = in_words("砾光迷阵记 ", "Liguang ") + version +
                         in_words(":运行环境检查(什么也不改变)\n", ": a check of where it runs (it changes nothing)\n");
    add_section(report, platform::console_name(), platform::console_findings());
    add_section(report, in_words("文件", "Files"), file_findings());
    add_section(report, in_words("命令", "Commands"), platform::command_findings());
    return report;
}

}  // namespace liguang
