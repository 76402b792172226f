/*
 * Holds scripted plays by name and turns them into frames and sequences for the benchmarks. A play
 * is run on the first request for its name and its result is kept for the life of the program, so
 * later requests cost a lookup. Two tables are kept apart: one for plays of which only the largest
 * pass is wanted, one for plays used pass by pass.
 */
#include "level_frames.h"

#include <map>
#include <string>

#include "levels/levels.h"
#include "progress/state.h"

namespace liguang::bench {
namespace {

// A starting state, the level to run and the keys to feed it. The prepare step runs after
// reset_state, so it needs to set only what differs from a fresh game.
struct Play {
    void (*prepare)();
    void (*level)(platform::Console&);
    std::vector<std::string> keys;
};

// Level 1: the header and the whole maze. Level 5: the monster chasing,
// the view at its widest. Level 7: the boss awake, the whole map in view,
// four header lines.
const std::map<std::string, Play>& plays()
{
    // clang-format off
    static const std::map<std::string, Play> all = {
        {"level1",
         {[] { hide_story = 1; difficulty = 1; },
          case1,
          {"S", "S", "S", "S", "S", "S", "S", "A"}}},
        {"level5",
         {[] { hide_story = 1; difficulty = 1; },
          case5,
          {"D", "D", "D", "D", "D", "D", "S", "S", "D", "S", "D", "D", "S", "S", "D"}}},
        {"level7",
         {[] { hide_story = 1; shop[0] = 1; },
          case7,
          {"S", "S", "S", "S", "S", "S", "D", "D", "D", "D", "S", "D", "S", "S", "D", "S", "S", "A", "S", "S",
           "D", "S", "S", "S", "Enter", "Enter"}}},
    };
    // clang-format on
    return all;
}

// Here each pass counts, not just the fullest, so the keys make up a continuous walk.
const std::map<std::string, Play>& sequence_plays()
{
    // clang-format off
    static const std::map<std::string, Play> all = {
        {"level7_walk",
         {[] { hide_story = 1; shop[0] = 1; difficulty = 1; },
          case7,
          {"S", "S", "S", "D", "D", "D", "S", "D", "D", "D", "D", "S", "D", "S", "S", "D", "S",
           "D", "S", "D", "D", "S", "D", "S", "D", "S", "S", "D", "D", "D", "D", "W", "D", "S",
           "D", "S", "D", "S", "D", "S", "D", "S", "D", "D", "D", "D", "D", "S", "S", "S"}}},
        {"level5_chase",
         {[] { hide_story = 1; difficulty = 1; },
          case5,
          {"D", "D", "D", "D", "D", "D", "S", "S", "D", "S", "D", "D", "S", "S", "D", "D", "D", "S"}}},
    };
    // clang-format on
    return all;
}

}  // namespace

// Each name must be a key of sequence_plays, or level_sequence throws.
const std::vector<const char*>& benchmarked_sequences()
{
    static const std::vector<const char*> names = {"level7_walk", "level5_chase"};
    return names;
}

// The reference stays good when other plays are added, since a std::map does not move its
// elements; drawers can hold on to it. An unknown name throws std::out_of_range from at().
const Sequence& level_sequence(const char* name)
{
    static std::map<std::string, Sequence> sequences;
    auto found = sequences.find(name);
    if (found != sequences.end()) return found->second;
    const Play& play = sequence_plays().at(name);
    return sequences[name] = play_passes(play.prepare, play.level, play.keys);
}

const std::vector<const char*>& benchmarked_levels()
{
    static const std::vector<const char*> names = {"level1", "level5", "level7"};
    return names;
}

// Works like level_sequence but keeps only the largest pass, in a cache of its own.
const Frame& level_frame(const char* level)
{
    static std::map<std::string, Frame> frames;
    auto found = frames.find(level);
    if (found != frames.end()) return found->second;
    const Play& play = plays().at(level);
    return frames[level] = largest_pass(play.prepare, play.level, play.keys);
}

}  // namespace liguang::bench
