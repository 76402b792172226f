// Screens still being built: each returns at once until it lands.
#include "menus/screens.h"

namespace liguang {

void atimet(platform::Console&) {}
void ctrl(platform::Console&, platform::Console&) {}
void notice(platform::Console&) {}
void shop_list(platform::Console&) {}

}  // namespace liguang
