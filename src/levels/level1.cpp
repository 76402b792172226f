// Level 1 is still being built: it returns at once until it lands.
#include "levels/levels.h"

namespace liguang {

void case1(platform::Console&) {}

}  // namespace liguang
