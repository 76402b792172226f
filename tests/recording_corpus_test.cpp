// The corpus of real plays (tests/recordings/, made by the real program
// with record-again): each replays on the scripted console to its end, so
// any change of the game's behaviour shows as a frame that no longer
// matches, named by the replay. One test a recording, named after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "progress/state.h"
#include "recorded_play.h"
#include "recording_corpus.h"

namespace liguang::testing {
namespace {

// Whether any frame shows the award of a level's first clear.
bool shows_an_award(const std::vector<Screen>& frames)
{
    return std::any_of(frames.begin(), frames.end(), [](const Screen& frame) {
        for (int row = 0; row < frame.height(); ++row)
            if (frame.row(row).find("恭喜获得:[金币]x") != std::string::npos) return true;
        return false;
    });
}

// The lines of each loss's ending, as the player sees them together on one
// screen when the level is lost. Level 6 has no losing ending: a player on
// a spike is told so under the map and starts again.
const std::map<std::string, std::vector<std::string>> loss_endings = {
    {"level2_loss_normal",
     {"作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好", "你以葛洛不能理解的角度在矩阵中萨罗回旋", "过关失败",
      "按任意键回到首页"}},
    {"level3_loss_hard",
     {"你输完密码,却只听见一阵刺耳的警报声:", "密码错误!密码错误!", "地上突然裂开一个口子,你尖叫着掉了下去",
      "过关失败,按任意键返回主页"}},
    {"level4_loss_normal", {"你被尖刺扎成了刺猬,通关失败", "按任意键返回首页"}},
    {"level5_loss_hard", {"你被怪物抓住了", "过关失败", "按下任意键返回首页"}},
    {"level6_loss_hard", {"你被突然出现的尖刺扎成了刺猬"}},
    {"level7_loss_normal",
     {"规则突然变了一个颜色,你被boss一巴掌轰飞了出去", "boss趁机瞬移到了地图外面", "过关失败", "按任意键返回首页"}},
};

bool shows_all(const Screen& frame, const std::vector<std::string>& lines)
{
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& text) { return frame.row_of(text) >= 0; });
}

bool named(const std::string& name, const std::string& part) { return name.find(part) != std::string::npos; }

class RecordingCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordingCorpus, ReplaysToItsEnd)
{
    reset_state();
    const Replayed replayed = replay_play(corpus_recording(GetParam()), whole_game, recording::fastest_quarters);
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
        // ... and shows the level's own losing screen.
        const auto ending = loss_endings.find(GetParam());
        ASSERT_NE(ending, loss_endings.end()) << "no ending listed for this loss";
        EXPECT_TRUE(std::any_of(replayed.frames.begin(), replayed.frames.end(),
                                [&](const Screen& frame) { return shows_all(frame, ending->second); }))
            << "no frame shows the ending " << ending->second.front();
    }
}

INSTANTIATE_TEST_SUITE_P(RealPlays, RecordingCorpus, ::testing::ValuesIn(corpus_names()),
                         [](const ::testing::TestParamInfo<std::string>& recording) { return recording.param; });

}  // namespace
}  // namespace liguang::testing
