#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console.h"

namespace liguang::platform {
namespace {

// The system's reason in the player's words where we know it, else as the
// system tells it.
std::string reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "没有写入这个文件夹的权限";
    case EROFS: return "磁盘是只读的";
    case ENOSPC: return "磁盘已满";
    case EISDIR: return "有一个同名的文件夹";
    default: break;
    }
    const std::string told = error != 0 ? std::strerror(error) : "";
    // A message in the locale's own charset could be anything: keep plain ASCII.
    const bool plain = !told.empty() && std::all_of(told.begin(), told.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    return plain ? told : "系统错误" + std::to_string(error);
}

}  // namespace

std::string save_failure_words(int error) { return "userdata.txt写不进去(" + reason(error) + ")"; }

}  // namespace liguang::platform
