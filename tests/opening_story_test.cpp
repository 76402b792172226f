// Every level opens with its story only while it is the next to clear and
// stories are shown; the story is typed out, and the level's first picture
// follows it unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "level_test.h"
#include "progress/state.h"
#include "screen_reading.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

struct Story {
    int level;
    std::string narration;           // a space is a line end
    std::vector<std::string> below;  // the rows below it: the prompt line
    std::int64_t typed_ms;           // 30 ms a byte
    int picture_row;                 // a row that tells the level's first picture
    std::string picture_text;
};

// A level opens with its story only while it is the next to clear (the
// progress one below it) and stories are not hidden.
struct StoryCase {
    int progress;
    int hide;  // hide_story
    bool told;
};

// The level next to clear, with stories shown and hidden, then every other
// progress with them shown.
std::vector<StoryCase> opening_story_cases(int level)
{
    std::vector<StoryCase> cases = {{level - 1, 0, true}, {level - 1, 1, false}};
    for (int progress = 0; progress <= level_count; ++progress)
        if (progress != level - 1) cases.push_back({progress, 0, false});
    return cases;
}

// On normal, with the gun bought (level 7 needs it).
// clang-format off
const Story stories[] = {
    {1,
     "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
     "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
     "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
     "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ",
     {"按任意键继续游戏"}, 254 * 30, 2, "墙墙墙墙墙墙墙墙墙墙"},
    {2,
     "你的头上出现了一个提示:千万别手欠! 你瞬间回想起在一款名为砾光迷阵记v2.5.0的游戏里的惨痛经历...... "
     "好在你积攒了足够的经验,继续努力吧!",
     {"", "按任意键继续游戏"}, 132 * 30, 0, "任务1:不要向左走!"},
    {3,
     "密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? "
     "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 上面显示:请输入3位密码 "
     "继续探索这里,试着找找关于密码的线索吧!",
     {}, 163 * 30, 0, "你在起点处发现一张纸条:你只有1次机会输入密码"},
    {4,
     "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
     "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!",
     {"", "按任意键继续游戏"}, 174 * 30, 1, "刺刺刺刺刺刺刺刺刺刺刺刺刺刺刺"},
    {5,
     "你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
     "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...",
     {"", "按任意键继续游戏"}, 157 * 30, 0, "看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!"},
    {6,
     "你从黑暗里冲了出来,来到了另一个矩阵里 你发现矩阵对面有一个电梯,你想赶紧跑过去 "
     "不知为什么,你有一种不好的预感...",
     {"", "按任意键继续游戏"}, 110 * 30, 1, "墙我                墙      墙"},
    {7,
     "你乘坐电梯来到了下一个矩阵 这个矩阵比其他的都大了很多,明显不对劲! 你拿起随身携带的装备 "
     "看来,今天肯定要打一场硬仗了...... 温馨提示:此关为boss关,会融合前面所有关卡的特性,请做好准备",
     {"", "按任意键开始挑战!"}, 178 * 30, 0, "剩余弹药:0"},
};
// clang-format on

static_assert(std::size(stories) == level_count, "a story for every level");

std::vector<std::string> told_rows(const Story& story)
{
    std::vector<std::string> rows = shown(story.narration);
    rows.insert(rows.end(), story.below.begin(), story.below.end());
    return rows;
}

class OpeningStory : public LevelTest, public ::testing::WithParamInterface<Story> {
protected:
    OpeningStory() : LevelTest(GetParam().level, GetParam().level - 1) {}

    // Enters the level and leaves it at its first picture.
    bool enter_and_leave(bool story_told)
    {
        shop[0] = 1;
        con.rolls = {5, 8};
        return play(normal, story_told ? Keys{"Enter", "Ctrl+Z"} : Keys{"Ctrl+Z"});
    }

    static constexpr int normal = 2;
};

TEST_P(OpeningStory, PlaysOnlyWhileTheLevelIsNextToClear)
{
    const Story& story = GetParam();
    ASSERT_TRUE(enter_and_leave(false));
    ASSERT_EQ(con.frames.size(), 1u);
    const Screen picture = at(0);
    const std::int64_t plain_ms = con.clock_ms;
    EXPECT_EQ(picture.row(story.picture_row), story.picture_text);

    for (const StoryCase& c : opening_story_cases(story.level)) {
        SCOPED_TRACE(::testing::Message() << "progress " << c.progress << ", hide_story " << c.hide);
        start_over();
        cs[1] = c.progress;
        hide_story = c.hide;
        ASSERT_TRUE(enter_and_leave(c.told));
        ASSERT_EQ(con.frames.size(), c.told ? 2u : 1u);
        EXPECT_TRUE(same_picture(last(), picture)) << "the first picture follows";
        if (!c.told) {
            EXPECT_EQ(con.clock_ms, plain_ms) << "nothing is typed";
            continue;
        }
        const std::vector<std::string> rows = told_rows(story);
        EXPECT_EQ(at(0).text(), rows);
        EXPECT_EQ(at(0).attr_of(0, rows.front()), bright_magenta);
        if (!story.below.empty()) {
            EXPECT_EQ(at(0).attr_of(static_cast<int>(rows.size()) - 1, rows.back()), white) << "the prompt";
        }
        EXPECT_EQ(con.clock_ms - plain_ms, story.typed_ms);
    }
}

std::string level_name(const ::testing::TestParamInfo<Story>& story)
{
    return "Level" + std::to_string(story.param.level);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, OpeningStory, ::testing::ValuesIn(stories), level_name);

}  // namespace
}  // namespace liguang::testing
