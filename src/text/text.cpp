/*
 * Converts UTF-8 text to GBK through a table whose entries are never erased, so returned
 * references stay valid as it grows.
 */
#include "text/text.h"

#include <unordered_map>

#include "platform/console.h"

namespace liguang {

const std::string& gbk(std::string_view utf8)
{
    static std::unordered_map<std::string, std::string> converted;
    auto found = converted.find(std::string(utf8));
    if (found != converted.end()) return found->second;
    return converted.emplace(std::string(utf8), platform::utf8_to_gbk(utf8)).first->second;
}

}  // namespace liguang
