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
// The system's opener of a page: xdg-open, or open on macOS.
const char* opener_command();
// Starts the opener on url; the child's id, or -1.
pid_t start_opener(const std::string& url);
// A new file that no other program can open: created exclusively in the
// temporary folder and unlinked at once. -1 when it cannot be made.
int private_file();

// Is there a desktop for a browser to open on? On Linux and the BSDs, an X
// or Wayland display; on macOS the Mac's own screen, unless the player is
// on it through ssh.
bool has_display();

enum class OpenerEnd { succeeded, failed, still_running };
// Watches the opener for up to `grace_ms`: an opener that fails does so at
// once (no browser, no desktop); one still running then is taken as asked.
OpenerEnd watch_opener(pid_t child, int grace_ms);

}  // namespace liguang::platform
