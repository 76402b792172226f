// The programs the terminal edition starts: curl for the version file and
// the system's opener for the download page. Each is started from an
// argument vector, never through a shell, with no terminal of its own.
#pragma once

#include <sys/types.h>

#include <string>

namespace liguang::platform {

// Starts curl downloading url into the open file `output`; the child's id,
// or -1.
pid_t start_download(const std::string& url, int output);
// Starts the opener (xdg-open, or open on macOS) on url; the child's id, or -1.
pid_t start_opener(const std::string& url);
// A new file that no other program can open: created exclusively in the
// temporary folder and unlinked at once. -1 when it cannot be made.
int private_file();

}  // namespace liguang::platform
