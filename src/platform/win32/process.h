// Starting other programs on Windows without a shell: an argument vector
// becomes one command line, quoted so that the program reads back exactly
// those arguments.
#pragma once

#include <string>
#include <vector>

namespace liguang::platform {

// How long the version check's download may take, how large its file may
// be, and how long the game waits for curl before ending it.
constexpr int fetch_seconds = 5;
constexpr int fetch_max_bytes = 65536;
constexpr unsigned fetch_wait_ms = 8000;

// One argument quoted for a command line, by the rules the C runtime's
// argument parser (and CommandLineToArgvW) reads it back with.
std::wstring quote_argument(const std::wstring& argument);
// The arguments joined into one command line, each quoted where needed.
std::wstring command_line(const std::vector<std::wstring>& arguments);

// The arguments of curl.exe for a silent, bounded download of `url` to its
// standard output.
std::vector<std::wstring> curl_arguments(const std::wstring& url);

// Runs the program named by arguments[0] (searched on the PATH) with its
// standard output going to the file at `path`, created or emptied first.
// Waits at most `timeout_ms`, then ends the program. Returns whether it ran
// to its end with exit status 0; otherwise the file is left empty.
bool run_to_file(const std::vector<std::wstring>& arguments, const std::wstring& path, unsigned timeout_ms);

}  // namespace liguang::platform
