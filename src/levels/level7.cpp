// Level 7 is still being built: it returns at once until it lands.
#include "levels/levels.h"

namespace liguang {

void case7(platform::Console&) {}

}  // namespace liguang
