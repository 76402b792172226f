/*
 * Builds web addresses from a host that has passed a strict character check. A refused host
 * becomes an empty string, which web_url passes on, so callers see a single sign that the network
 * is off.
 */
#include "progress/web_host.h"

#include <cctype>
#include <cstdlib>

namespace liguang {
namespace {

const char* const default_host = "liguang.games";

bool is_name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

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
    // Five digits at most keep atoi within int; 99999 passes here and is refused by the range
    // check below.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::atoi(port.c_str()) <= 65535;
}

std::string web_host()
{
    const char* setting = std::getenv("LIGUANG_HOST");
    // A variable set to nothing does not fall back to default_host: it fails the check.
    std::string host = setting ? setting : default_host;
    return is_plain_host(host) ? host : std::string();
}

std::string web_url(const std::string& path)
{
    std::string host = web_host();
    return host.empty() ? std::string() : "https://" + host + path;
}

}  // namespace liguang
