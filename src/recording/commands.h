// The program's two ways to play besides the plain one: `--record FILE`
// and `--replay FILE`.
#pragma once

#include <string>

namespace liguang::recording {

// Plays on this machine's console as usual, writing the play to a new file.
// Returns only when the file cannot be made (status 2).
int record_play(const std::string& path, const std::string& game_version);
// Shows the recorded play on this machine's console; a recording of another
// version of the game plays for as long as its frames match. Returns the
// program's status: 0 watched or stopped, 1 cut short or no longer
// matching, 2 a file that is no recording of the game.
int watch_replay(const std::string& path, const std::string& game_version);

}  // namespace liguang::recording
