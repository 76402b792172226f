// The screens that the home screen opens.
#pragma once

#include "platform/console.h"

namespace liguang {

void atimet(platform::Console& handle);                           // achievements
void ctrl(platform::Console& handle, platform::Console& window);  // control console
void notice(platform::Console& handle);                           // announcements
void ch_case1(platform::Console& handle);                         // chapter-1 level select
void shop_list(platform::Console& handle);                        // the shop

}  // namespace liguang
