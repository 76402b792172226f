// The corpus of real plays (tests/recordings/, made by the real program
// with record-again): each replays on the scripted console to its end, so
// any change of the game's behaviour shows as a frame that no longer
// matches, named by the replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "progress/state.h"
#include "recorded_play.h"

namespace liguang::testing {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RecordingCorpus, EveryRealPlayReplaysToItsEnd)
{
    int replayed_files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(LIGUANG_RECORDINGS_DIR)) {
        if (entry.path().extension() != ".lgr") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++replayed_files;
        reset_state();
        const Replayed replayed = replay_play(contents(entry.path()), whole_game, recording::fastest_quarters);
        ASSERT_TRUE(replayed.stopped);
        EXPECT_EQ(replayed.stopped->why, recording::ReplayStopped::finished) << replayed.stopped->message;
        EXPECT_EQ(replayed.stopped->status, 0) << replayed.stopped->message;
        EXPECT_FALSE(replayed.frames.empty());
    }
    EXPECT_GT(replayed_files, 0) << "no recordings in " << LIGUANG_RECORDINGS_DIR;
}

}  // namespace
}  // namespace liguang::testing
