// The corpus of real plays (tests/recordings/, made by the real program
// with record-again): each replays on the scripted console to its end, so
// any change of the game's behaviour shows as a frame that no longer
// matches, named by the replay. One test a recording, named after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "progress/state.h"
#include "recorded_play.h"

namespace liguang::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> corpus()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(LIGUANG_RECORDINGS_DIR))
        if (entry.path().extension() == ".lgr") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether any frame shows the award of a level's first clear.
bool shows_an_award(const std::vector<Screen>& frames)
{
    return std::any_of(frames.begin(), frames.end(), [](const Screen& frame) {
        for (int row = 0; row < frame.height(); ++row)
            if (frame.row(row).find("恭喜获得:[金币]x") != std::string::npos) return true;
        return false;
    });
}

bool named(const std::string& name, const std::string& part) { return name.find(part) != std::string::npos; }

class RecordingCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordingCorpus, ReplaysToItsEnd)
{
    reset_state();
    const std::string bytes = contents(fs::path(LIGUANG_RECORDINGS_DIR) / (GetParam() + ".lgr"));
    const Replayed replayed = replay_play(bytes, whole_game, recording::fastest_quarters);
    ASSERT_TRUE(replayed.stopped);
    EXPECT_EQ(replayed.stopped->why, recording::ReplayStopped::finished) << replayed.stopped->message;
    EXPECT_EQ(replayed.stopped->status, 0) << replayed.stopped->message;
    EXPECT_FALSE(replayed.frames.empty());
    // A play named a win clears its level for the first time; a loss does not.
    if (named(GetParam(), "_win_")) {
        EXPECT_TRUE(shows_an_award(replayed.frames));
    }
    if (named(GetParam(), "_loss_")) {
        EXPECT_FALSE(shows_an_award(replayed.frames));
    }
}

INSTANTIATE_TEST_SUITE_P(RealPlays, RecordingCorpus, ::testing::ValuesIn(corpus()),
                         [](const ::testing::TestParamInfo<std::string>& recording) { return recording.param; });

}  // namespace
}  // namespace liguang::testing
