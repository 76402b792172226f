// The corpus of real plays (tests/recordings/): recordings the program made,
// each named after what it plays, read for the tests and the benchmarks.
#pragma once

#include <string>
#include <vector>

namespace liguang::testing {

// The names of the corpus's recordings, without their .lgr, in order.
std::vector<std::string> corpus_names();

// The bytes of the recording of that name.
std::string corpus_recording(const std::string& name);

}  // namespace liguang::testing
