/*
 * Translates error numbers through one table, searched by either column, so the two directions
 * cannot drift apart.
 */
#include "recording/recorded_errno.h"

#include <cerrno>

namespace liguang::recording {
namespace {

struct Pair {
    int native;
    int recorded;
};

// The first match wins, so a number should appear once in its column for a round trip to return
// it.
constexpr Pair errors[] = {
    {EPERM, 1},   {ENOENT, 2},  {EIO, 5},    {EACCES, 13}, {EBUSY, 16}, {EEXIST, 17},       {ENOTDIR, 20},
    {EISDIR, 21}, {EMFILE, 24}, {EFBIG, 27}, {ENOSPC, 28}, {EROFS, 30}, {ENAMETOOLONG, 36}, {ELOOP, 40},
};

}  // namespace

int recorded_errno(int native)
{
    for (const Pair& pair : errors)
        if (pair.native == native) return pair.recorded;
    return native;
}

int native_errno(int recorded)
{
    for (const Pair& pair : errors)
        if (pair.recorded == recorded) return pair.native;
    return recorded;
}

}  // namespace liguang::recording
