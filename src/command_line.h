#pragma once

namespace liguang {

// Acts on the options of a command line that has some (argc > 1) and gives
// the program's exit status.
int run_command_line(int argc, char** argv, const char* version);

}  // namespace liguang
