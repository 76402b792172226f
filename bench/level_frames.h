// The frames the benchmarks draw: for each level the largest pass of a
// short play that reaches its busiest picture.
#pragma once

#include <vector>

#include "frame_recorder.h"

namespace liguang::bench {

const std::vector<const char*>& benchmarked_levels();
const Frame& level_frame(const char* level);

}  // namespace liguang::bench
