// Keys on a terminal: the bytes a terminal sends for key presses, turned into
// the Windows virtual keys the game tests, and the state of which keys count
// as down at the moment of a test.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi/screen_writer.h"
#include "platform/console.h"

namespace liguang::platform {

// A key that no test of the game knows (arrows, function keys, the keypad,
// punctuation): it ends a wait and makes no test true.
constexpr int vk_unknown = 0;

struct KeyEvent {
    enum Type { press, repeat, release, flags_report, attributes_report, cursor_report };
    Type type = press;
    int vk = vk_unknown;
    // Ctrl held with the key.
    bool ctrl = false;
    // The terminal told the modifier state with the key (kitty keyboard
    // protocol), so `ctrl` is also true when Ctrl was let go.
    bool modifiers_known = false;
    // The answer to the keyboard-protocol query: the flags in force.
    int flags = 0;
    // The answer to the cursor-position query (CSI 6n): 1-based.
    int row = 0;
    int col = 0;
    // The printable ASCII character of the key as typed ('+', ']', 'q'), or
    // under the kitty protocol of the key unshifted ('=' for Shift+=); 0 for
    // the other keys.
    char typed = 0;

    bool operator==(const KeyEvent&) const = default;
};

// Reads the bytes of key presses one after another. Escape sequences may
// arrive in pieces; `flush` ends one that stopped half way (a lone Esc). A
// character typed through an input method comes in the locale's character
// set, several bytes that make one key nobody tests.
class KeyDecoder {
public:
    explicit KeyDecoder(Charset charset = Charset::utf8) : charset_(charset) {}
    std::vector<KeyEvent> feed(std::string_view bytes);
    // Is part of a sequence waiting for more bytes?
    bool pending() const { return !sequence_.empty(); }
    std::vector<KeyEvent> flush();

private:
    void take(unsigned char byte, std::vector<KeyEvent>& events);
    void single(unsigned char byte, std::vector<KeyEvent>& events);
    void finish_escape(std::vector<KeyEvent>& events);
    bool begins_character(unsigned char byte);
    bool continue_character(unsigned char byte, std::vector<KeyEvent>& events);

    Charset charset_;
    std::string sequence_;
    // Bytes still to come of a character of more than one byte.
    int character_left_ = 0;
};

// Parses one complete "CSI ... final" sequence (without the ESC '[').
KeyEvent decode_csi(std::string_view body);

// What the player typed in an answer, without the escape sequences that a
// line read from the terminal may hold: an arrow key, or the terminal's late
// answer to a question of the game's.
std::string without_escape_sequences(std::string_view typed);

// Which keys count as down, and the presses that are still to end a wait.
// Without true key state (a plain terminal), the keys of the press that
// ended the last wait count as down until the next wait begins. With it
// (the terminal reports releases), the keys actually held count.
class KeyState {
public:
    // The most presses that wait; beyond it the oldest are dropped, as from
    // a console's input buffer.
    static constexpr size_t queue_limit = 256;

    struct Press {
        int vk;
        bool ctrl;
        char typed = 0;
        // The bytes that made the press, for an answer read before a wait
        // takes it.
        std::string bytes;
    };

    void use_true_state(bool on) { true_state_ = on; }
    // The releases of the keys held may never come (the terminal left the
    // protocol for a while): no key counts as held any more.
    void forget_held() { held_.clear(); }

    // `bytes`: what the key typed, if it is taken into an answer.
    void take(const KeyEvent& event, std::string_view bytes = {});
    // A wait begins: without true key state the last press is let go.
    void begin_wait();
    // Takes the oldest press for the wait that is under way, if any.
    std::optional<Press> end_wait();
    bool down(int vk) const;
    // Forgets the presses still to end a wait (made on a screen the player
    // could not see); the keys held stay held.
    void drop_presses() { queue_.clear(); }
    // Has the player asked to skip a narration (Ctrl+Z)? Takes a queued
    // Ctrl+Z press out of the queue; the keys that count as down stay.
    bool take_skip();
    // A typed answer is read: the presses no wait took are what was typed
    // ahead of it, and end no later wait.
    std::string take_typed();

private:
    void queue(Press press);

    std::deque<Press> queue_;
    Press last_{vk_unknown, false, 0, {}};
    std::set<int> held_;
    bool true_state_ = false;
};

// The key of someone watching a replay that a press is (see
// platform/watch_keys.h), or 0 for any other key.
int watch_key(const KeyState::Press& press);

}  // namespace liguang::platform
