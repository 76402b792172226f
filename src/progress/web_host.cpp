/*
 * Reads the host setting from the environment at every call, keeping nothing between calls, and
 * gives either a checked host or an empty string. web_url builds on that answer, so an address is
 * made only from a host that passed both the off-words and the plain-name check.
 */
#include "progress/web_host.h"

#include <cctype>
#include <cstdlib>

namespace liguang {
namespace {

const char* const default_host = "liguang.games";

// The words that turn the network features off, in any case: each could
// also be a host's name, but no player means one by it.
bool means_no_host(const std::string& setting)
{
    std::string word;
    for (char c : setting) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* off : {"none", "off", "no", "false", "0", "disabled"})
        if (word == off) return true;
    return false;
}

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

}  // namespace

bool is_plain_host(const std::string& host)
{
    size_t colon = host.find(':');
    std::string name = host.substr(0, colon);
    if (name.empty() || name.front() == '-' || name.front() == '.') return false;
    for (char c : name)
        if (!is_name_char(c)) return false;
    if (colon == std::string::npos) return true;
    std::string port = host.substr(colon + 1);
    // At most five digits keep the number within 99999, so atoi cannot overflow before the range
    // check: 65536 is refused, and so is a bare "name:".
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::atoi(port.c_str()) <= 65535;
}

std::string web_host()
{
    const char* setting = std::getenv("LIGUANG_HOST");
    // An unset variable gives the built-in host; one set to nothing stays empty and fails
    // is_plain_host.
    std::string host = setting ? setting : default_host;
    return !means_no_host(host) && is_plain_host(host) ? host : std::string();
}

std::string web_url(const std::string& path)
{
    std::string host = web_host();
    return host.empty() ? std::string() : "https://" + host + path;
}

}  // namespace liguang
