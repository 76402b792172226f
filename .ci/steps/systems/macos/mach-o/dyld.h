// macOS's dyld, as far as the game uses it (man 3 dyld).
#pragma once

#include <stdint.h>

extern "C" int _NSGetExecutablePath(char* buf, uint32_t* bufsize);
