// The level select is still being built: it returns at once until it lands.
#include "menus/screens.h"

namespace liguang {

void ch_case1(platform::Console&) {}

}  // namespace liguang
