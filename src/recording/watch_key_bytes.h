// The watcher's keys in what a terminal sends: plain bytes, or the kitty
// keyboard protocol's reports (CSI code ; modifiers : event u) when the
// terminal was asked for them.
#pragma once

#include <string>
#include <string_view>

namespace liguang::recording {

// The presses in the bytes, each as its character: ' ', '+' (also '='),
// '-', '.', 'q', and 3 for Ctrl+C; any other key is left out.
std::string watch_keys_in(std::string_view bytes);

}  // namespace liguang::recording
