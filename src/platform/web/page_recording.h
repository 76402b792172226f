// Recordings in a browser page: the page keeps the records of every play,
// so the player can save the play or share it as a link, and hands the game
// a recording to play when it was opened with one.
#pragma once

#include <string>
#include <string_view>

namespace liguang::platform {

// Gives the page the bytes of the next records of this play; false when the
// page keeps no more (it holds as much as a recording can be).
bool keep_page_record(std::string_view bytes);
// The recording the page was asked to play; empty for none.
std::string page_replay_request();

// Where the page asks the replay to start: the frame it runs to unseen (0:
// the start), whether it is paused there, its speed in quarters (0: as
// usual).
struct PageReplayStart {
    int frame = 0;
    bool paused = false;
    int speed_quarters = 0;
};
PageReplayStart page_replay_start();
// Starts the replay afresh in the page at this frame, paused and at the
// speed as given.
void page_seek_back(int frame, bool paused, int speed_quarters);

}  // namespace liguang::platform
