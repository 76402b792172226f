// The programs the terminal edition starts: curl for the version file and
// the system's opener for the download page. Each is started from an
// argument vector, never through a shell, with no terminal of its own.
#pragma once

#include <sys/types.h>

#include <string>

namespace liguang::platform {

// Starts curl downloading url into path; the child's id, or -1.
pid_t start_download(const std::string& url, const std::string& path);
// Starts the opener (xdg-open, or open on macOS) on url; the child's id, or -1.
pid_t start_opener(const std::string& url);

}  // namespace liguang::platform
