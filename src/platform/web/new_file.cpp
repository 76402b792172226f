#include "platform/new_file.h"

namespace liguang::platform {

// "x": created exclusively, never an existing file.
std::FILE* create_new_file(const std::string& path) { return std::fopen(path.c_str(), "wbx"); }

}  // namespace liguang::platform
