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

// Level 1 after the key has fled twice: the header and the whole maze.
const std::map<std::string, Play>& plays()
{
    static const std::map<std::string, Play> all = {
        {"level1",
         {[] { hide_story = 1; difficulty = 1; },
          case1,
          {"S", "S", "S", "S", "S", "S", "S", "A"}}},
    };
    return all;
}

}  // namespace

const std::vector<const char*>& benchmarked_levels()
{
    static const std::vector<const char*> names = {"level1"};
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
