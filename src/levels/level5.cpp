// Level 5 is still being built: it returns at once until it lands.
#include "levels/levels.h"

namespace liguang {

void case5(platform::Console&) {}

}  // namespace liguang
