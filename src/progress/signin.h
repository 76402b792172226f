// The sign-in: the save code, the network question and the version check.
#pragma once

#include "platform/console.h"

namespace liguang {

void read(platform::Console& handle);

}  // namespace liguang
