// A recording's file: read whole, within the format's bound on its size.
#pragma once

#include <string>

namespace liguang::recording {

// The bytes of the file; throws RecordingError when it is missing, not a
// regular file or larger than a recording can be.
std::string read_recording_file(const std::string& path);

}  // namespace liguang::recording
