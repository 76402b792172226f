// Where the version file and the download page live.
#pragma once

#include <string>

namespace liguang {

// The web host from LIGUANG_HOST, or the built-in one. "none" (or "off",
// "no", "false", "0", "disabled", or nothing at all) and any value that is
// not a plain host name (letters, digits, '.', '-', an optional ":port")
// turn the network features off: the result is then empty.
std::string web_host();
bool is_plain_host(const std::string& host);
// The HTTPS address of a path on the web host, or empty when there is none.
std::string web_url(const std::string& path);

}  // namespace liguang
