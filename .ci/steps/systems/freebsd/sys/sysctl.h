// FreeBSD's sysctl, as far as the game uses it (man 3 sysctl).
#pragma once

#include <stddef.h>

#define CTL_KERN 1
#define KERN_PROC 14
#define KERN_PROC_PATHNAME 12

extern "C" int sysctl(const int* name, unsigned int namelen, void* oldp, size_t* oldlenp, const void* newp,
                      size_t newlen);
