// Waiting at once for the player's bytes and for the wake-ups of the
// signals, as each system can wait on a terminal.
#pragma once

namespace liguang::platform {

// What ended a wait.
struct InputReady {
    // A signal broke off the wait.
    bool interrupted = false;
    // The wake pipe has bytes.
    bool woken = false;
    // The keys' descriptor has bytes, or its end or an error, for a read to tell.
    bool keys = false;
    // The keys' descriptor cannot be waited on: it is closed, or a device
    // the system cannot wait on. Reading it could block for ever.
    bool keys_failed = false;
};

// Waits up to timeout_ms (-1: for ever) until wake_fd or keys_fd (-1: none)
// can be read.
InputReady wait_for_input(int wake_fd, int keys_fd, int timeout_ms);

}  // namespace liguang::platform
