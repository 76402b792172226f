// The frames the benchmarks draw: for each level the largest pass of a
// short play that reaches its busiest picture; and whole plays, pass by
// pass.
#pragma once

#include <vector>

#include "frame_recorder.h"

namespace liguang::bench {

const std::vector<const char*>& benchmarked_levels();
const Frame& level_frame(const char* level);

// Recorded plays, a pass for every key: level 7 cell by cell to the boss
// (50 keys, the boss waking at the 44th) and level 5 in the chase.
const std::vector<const char*>& benchmarked_sequences();
const Sequence& level_sequence(const char* name);

}  // namespace liguang::bench
