#include "platform/posix/input_wait.h"

#include <algorithm>
#include <cerrno>

#ifdef __APPLE__
#include <sys/select.h>
#else
#include <poll.h>
#endif

namespace liguang::platform {

#ifdef __APPLE__
// Apple's poll(2) does not wait on devices: a terminal opened as /dev/tty
// answers POLLNVAL at once. select(2) waits on a terminal there.
InputReady wait_for_input(int wake_fd, int keys_fd, int timeout_ms)
{
    InputReady ready;
    fd_set readable;
    FD_ZERO(&readable);
    int highest = -1;
    // A descriptor past select's set is one it cannot wait on; negative
    // ones are left out, as poll(2) leaves them.
    for (int fd : {wake_fd, keys_fd}) {
        if (fd < 0) continue;
        if (fd >= FD_SETSIZE) {
            ready.keys_failed = true;
            return ready;
        }
        FD_SET(fd, &readable);
        highest = std::max(highest, fd);
    }
    timeval limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    const int count = select(highest + 1, &readable, nullptr, nullptr, timeout_ms < 0 ? nullptr : &limit);
    if (count < 0) {
        ready.interrupted = errno == EINTR;
        ready.keys_failed = errno == EBADF && keys_fd >= 0;
        return ready;
    }
    ready.woken = wake_fd >= 0 && FD_ISSET(wake_fd, &readable);
    ready.keys = keys_fd >= 0 && FD_ISSET(keys_fd, &readable);
    return ready;
}
#else
InputReady wait_for_input(int wake_fd, int keys_fd, int timeout_ms)
{
    InputReady ready;
    pollfd watched[2] = {{wake_fd, POLLIN, 0}, {keys_fd, POLLIN, 0}};
    const int count = poll(watched, keys_fd >= 0 ? 2 : 1, timeout_ms);
    if (count < 0) {
        ready.interrupted = errno == EINTR;
        return ready;
    }
    ready.woken = (watched[0].revents & POLLIN) != 0;
    ready.keys_failed = (watched[1].revents & POLLNVAL) != 0;
    ready.keys = !ready.keys_failed && watched[1].revents != 0;
    return ready;
}
#endif

}  // namespace liguang::platform
