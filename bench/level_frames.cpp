#include "level_frames.h"

#include <map>
#include <string>

#include "levels/levels.h"
#include "progress/state.h"

namespace liguang::bench {
namespace {

struct Play {
    void (*prepare)();
    void (*level)(platform::Console&);
    std::vector<std::string> keys;
};

// Level 1: the header and the whole maze. Level 7: the boss awake, the
// whole map in view, four header lines.
const std::map<std::string, Play>& plays()
{
    static const std::map<std::string, Play> all = {
        {"level1",
         {[] { hide_story = 1; difficulty = 1; },
          case1,
          {"S", "S", "S", "S", "S", "S", "S", "A"}}},
        {"level7",
         {[] { hide_story = 1; shop[0] = 1; },
          case7,
          {"S", "S", "S", "S", "S", "S", "D", "D", "D", "D", "S", "D", "S", "S", "D", "S", "S", "A", "S", "S",
           "D", "S", "S", "S", "Enter", "Enter"}}},
    };
    return all;
}

}  // namespace

const std::vector<const char*>& benchmarked_levels()
{
    static const std::vector<const char*> names = {"level1", "level7"};
    return names;
}

const Frame& level_frame(const char* level)
{
    static std::map<std::string, Frame> frames;
    auto found = frames.find(level);
    if (found != frames.end()) return found->second;
    const Play& play = plays().at(level);
    return frames[level] = largest_pass(play.prepare, play.level, play.keys);
}

}  // namespace liguang::bench
