// The page's game folder: the announcement files are put there before the
// game starts.
#include "platform/console.h"

namespace liguang::platform {

std::filesystem::path program_folder() { return "/game"; }

}  // namespace liguang::platform
