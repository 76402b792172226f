// Starting other programs on Windows without a shell: an argument vector
// becomes one command line, quoted so that the program reads back exactly
// those arguments.
#pragma once

#include <string>
#include <vector>

namespace liguang::platform {

// One argument quoted for a command line, by the rules the C runtime's
// argument parser (and CommandLineToArgvW) reads it back with.
std::wstring quote_argument(const std::wstring& argument);
// The arguments joined into one command line, each quoted where needed.
std::wstring command_line(const std::vector<std::wstring>& arguments);

// The arguments of curl.exe for a silent, bounded download of `url` to its
// standard output.
std::vector<std::wstring> curl_arguments(const std::wstring& url);

// Runs the program named by arguments[0] (searched on the PATH) with its
// standard output going to a private temporary file, deleted when this
// returns. Waits at most `timeout_ms`, and ends the program sooner when its
// output passes fetch_max_bytes. Returns the start of the output (at most
// fetch_read_limit bytes) when the program ran to its end with exit status
// 0; otherwise nothing.
std::string run_for_output(const std::vector<std::wstring>& arguments, unsigned timeout_ms);

}  // namespace liguang::platform
