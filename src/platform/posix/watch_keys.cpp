/*
 * Turns raw bytes from standard input into replay keys, handed out one per call. A read may bring
 * several keys; the surplus waits in one string, and the terminal is asked again only once that is
 * empty.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/watch_keys.h"
#include "recording/watch_key_bytes.h"

namespace liguang::platform {
namespace {

class TerminalWatchKeys : public WatchKeys {
public:
    int next(int timeout_ms) override
    {
        if (pending_.empty()) read_some(timeout_ms);
        if (pending_.empty()) return 0;
        const int key = pending_.front();
        pending_.erase(0, 1);
        return key;
    }

private:
    void read_some(int timeout_ms)
    {
        pollfd watched{STDIN_FILENO, POLLIN, 0};
        // Zero is a timeout and a negative value a failed or interrupted poll; both add no key, so
        // next gives 0.
        if (poll(&watched, 1, timeout_ms) <= 0) return;
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        // The end of the keyboard stops the replay, as q does.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) pending_.assign(1, 'q');
        if (got > 0) pending_ += recording::watch_keys_in(std::string_view(bytes, static_cast<size_t>(got)));
    }

    std::string pending_;
};

}  // namespace

std::unique_ptr<WatchKeys> open_watch_keys() { return std::make_unique<TerminalWatchKeys>(); }

}  // namespace liguang::platform
