/*
 * Turns the bytes a terminal sends into key events, and from these tells which keys are down.
 * KeyDecoder holds an unfinished escape sequence or character between calls to feed, and flush
 * ends it when no more bytes are expected. KeyState takes the events in one of two ways: with
 * true_state_ it keeps a set of held keys, otherwise the press that ended the last wait stands for
 * the key that is down. In both cases presses queue up until end_wait, take_typed or take_skip
 * removes them.
 */
#include "platform/ansi/keys.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/console.h"
#include "platform/utf8.h"
#include "platform/watch_keys.h"

namespace liguang::platform {
namespace {

constexpr unsigned char escape = 0x1B;
// Bounds a sequence whose final byte does not come: at this length it is given up as one unknown
// key.
constexpr size_t longest_sequence = 64;

// Key codes of the kitty keyboard protocol for the modifier keys.
constexpr int kitty_left_shift = 57441;
constexpr int kitty_left_ctrl = 57442;
constexpr int kitty_left_alt = 57443;
constexpr int kitty_right_shift = 57447;
constexpr int kitty_right_ctrl = 57448;
constexpr int kitty_right_alt = 57449;
// Tested after taking 1 from the reported modifiers: a report of 5 gives 4, which is Ctrl.
constexpr int kitty_ctrl_bit = 4;

KeyEvent pressed(int vk, bool ctrl = false) { return KeyEvent{KeyEvent::press, vk, ctrl}; }

// Gives 0 for the space as well, so code that needs the space must look at the key code instead.
char printable(int code) { return code > ' ' && code < 0x7F ? static_cast<char>(code) : 0; }

// Home and End: "CSI H", "CSI F", "CSI 1 ~" and "CSI 4 ~" (7 and 8 on rxvt),
// and "SS3 H", "SS3 F" in the cursor keys' application mode.
int home_or_end(char final, int first_number)
{
    if (final == 'H' || (final == '~' && (first_number == 1 || first_number == 7))) return vk_home;
    if (final == 'F' || (final == '~' && (first_number == 4 || first_number == 8))) return vk_end;
    return vk_unknown;
}

// Small letters become capitals, so 'a' and 'A' are the same key to a game test such as 'A'.
int letter_or_digit(int code)
{
    if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
    return vk_unknown;
}

// Left and right modifiers fall together, so a test for Ctrl need not know the side.
int kitty_key(int code)
{
    switch (code) {
    case 13: return vk_enter;
    case 9: return vk_tab;
    case 8:
    case 127: return vk_backspace;
    case 27: return vk_escape;
    case 32: return vk_space;
    case kitty_left_shift:
    case kitty_right_shift: return vk_shift;
    case kitty_left_ctrl:
    case kitty_right_ctrl: return vk_ctrl;
    case kitty_left_alt:
    case kitty_right_alt: return vk_alt;
    default: return letter_or_digit(code);
    }
}

// "a:b:c" -> its first number (0 when missing), and the second when asked.
int number_at(std::string_view field, int index)
{
    for (int i = 0; i < index; ++i) {
        size_t colon = field.find(':');
        if (colon == std::string_view::npos) return 0;
        field.remove_prefix(colon + 1);
    }
    int value = 0;
    // Reading stops at the next colon, so "5:3" gives 5 at index 0 and 3 at index 1. Without
    // digits, or with a number too large for an int, value keeps its 0.
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// Returns at least one part, even for empty text, so callers may read the first part unchecked.
// "97;5" gives "97" and "5". The parts are views and live no longer than the text behind them.
std::vector<std::string_view> split(std::string_view text, char by)
{
    std::vector<std::string_view> parts;
    for (;;) {
        size_t at = text.find(by);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The event type and modifiers field "mods:type" of a kitty key report.
void read_modifiers(std::string_view field, KeyEvent& event)
{
    event.modifiers_known = true;
    // An empty field counts as 1, no modifiers. For "5:3" the modifiers are 5, so 5 - 1 = 4 sets
    // Ctrl, and the type 3 makes it a release.
    int mods = field.empty() ? 1 : number_at(field, 0);
    event.ctrl = mods > 0 && ((mods - 1) & kitty_ctrl_bit) != 0;
    switch (number_at(field, 1)) {
    case 2: event.type = KeyEvent::repeat; break;
    case 3: event.type = KeyEvent::release; break;
    default: event.type = KeyEvent::press; break;
    }
}

// "CSI row ; col R", where the cursor is.
KeyEvent cursor_report(const std::vector<std::string_view>& fields)
{
    KeyEvent event;
    event.type = KeyEvent::cursor_report;
    event.row = number_at(fields[0], 0);
    event.col = number_at(fields[1], 0);
    return event;
}

}  // namespace

// Takes what follows "ESC [", its final byte included. That byte picks the meaning, and the rest
// holds the parameters. A body that fits no form comes back as the event was constructed.
KeyEvent decode_csi(std::string_view body)
{
    KeyEvent event;
    if (body.empty()) return event;
    const char final = body.back();
    std::string_view params = body.substr(0, body.size() - 1);
    // Replies from the terminal, not keys: "?1u" reports the flags 1. They must be sorted out
    // before the check below, which refuses a question mark.
    if (!params.empty() && params.front() == '?') {
        if (final == 'u') {
            event.type = KeyEvent::flags_report;
            event.flags = number_at(params.substr(1), 0);
        } else if (final == 'c') {
            event.type = KeyEvent::attributes_report;
        }
        return event;
    }
    if (params.find_first_not_of("0123456789;:") != std::string_view::npos) return event;
    std::vector<std::string_view> fields = split(params, ';');
    if (final == 'R' && fields.size() == 2) return cursor_report(fields);
    // A kitty key report: "97;5u" is the key 'A' with Ctrl, typed as 'a'. A missing second field
    // is read as a plain press.
    if (final == 'u') {
        const int code = number_at(fields[0], 0);
        event.vk = kitty_key(code);
        event.typed = printable(code);
        read_modifiers(fields.size() > 1 ? fields[1] : std::string_view(), event);
        return event;
    }
    // Arrows, Home, End, F1..F12 and the like: no game test knows them, but
    // under the kitty protocol they carry an event type too.
    if (fields.size() > 1 && fields[1].find(':') != std::string_view::npos) read_modifiers(fields[1], event);
    event.vk = home_or_end(final, number_at(fields[0], 0));
    return event;
}

// Input may be cut anywhere: a sequence split between two calls is completed by the second one.
std::vector<KeyEvent> KeyDecoder::feed(std::string_view bytes)
{
    std::vector<KeyEvent> events;
    for (char byte : bytes) take(static_cast<unsigned char>(byte), events);
    return events;
}

// Tells a lone Escape key from the start of a sequence, which the bytes alone cannot do. ESC by
// itself becomes the Escape key, and other unfinished input becomes one unknown key.
std::vector<KeyEvent> KeyDecoder::flush()
{
    std::vector<KeyEvent> events;
    if (sequence_ == "\x1b") {
        events.push_back(pressed(vk_escape));
    } else if (!sequence_.empty()) {
        events.push_back(pressed(vk_unknown));
    }
    sequence_.clear();
    // Goes together with clearing sequence_; a count left over would make the next key look like
    // the rest of a character.
    character_left_ = 0;
    return events;
}

void KeyDecoder::take(unsigned char byte, std::vector<KeyEvent>& events)
{
    // Comes first because sequence_ serves both characters and escape sequences, and
    // character_left_ tells which one is open. When the byte is refused, sequence_ is already
    // empty, so the byte goes on to single.
    if (character_left_ > 0 && continue_character(byte, events)) return;
    if (sequence_.empty()) {
        single(byte, events);
        return;
    }
    // The first ESC was a key of its own. sequence_ still holds one ESC, which now stands for the
    // second.
    if (byte == escape && sequence_.size() == 1) {
        events.push_back(pressed(vk_escape));
        return;
    }
    if (sequence_.size() >= 2 && byte < 0x20) {
        // A control byte breaks off a sequence that never ended.
        sequence_.clear();
        events.push_back(pressed(vk_unknown));
        single(byte, events);
        return;
    }
    sequence_.push_back(static_cast<char>(byte));
    finish_escape(events);
}

// Called with sequence_ empty and no character open. ESC and the first byte of a longer character
// just open a sequence; other bytes give an event at once.
void KeyDecoder::single(unsigned char byte, std::vector<KeyEvent>& events)
{
    if (byte == escape) {
        sequence_.assign(1, static_cast<char>(byte));
    } else if (byte == '\r' || byte == '\n') {
        events.push_back(pressed(vk_enter));
    } else if (byte == '\t') {
        events.push_back(pressed(vk_tab));
    } else if (byte == 0x08 || byte == 0x7F) {
        events.push_back(pressed(vk_backspace));
    } else if (byte >= 0x01 && byte <= 0x1A) {
        // Control codes count from Ctrl+A, so 0x1A is 'A' + 25, Ctrl+Z. Enter, Tab and Backspace
        // must be tested before, as their codes lie in this range too.
        events.push_back(pressed('A' + byte - 1, true));
    } else if (byte == ' ') {
        events.push_back(pressed(vk_space));
    } else if (begins_character(byte)) {
        sequence_.assign(1, static_cast<char>(byte));
    } else {
        KeyEvent event = pressed(letter_or_digit(byte));
        event.typed = printable(byte);
        events.push_back(event);
    }
}

// The first byte of a character of several bytes in the locale's character
// set: how many follow it (GB18030's four-byte characters tell by their
// second byte).
bool KeyDecoder::begins_character(unsigned char byte)
{
    if (charset_ == Charset::gbk) {
        character_left_ = byte >= 0x81 && byte <= 0xFE ? 1 : 0;
    } else if (const size_t length = utf8_length_from_lead(byte); length > 1) {
        // The lead byte itself is not counted: 0xE4 starts a three-byte character, so 2 remain.
        // For a single byte the count stays at 0.
        character_left_ = static_cast<int>(length) - 1;
    }
    return character_left_ > 0;
}

// A byte after the start of a character: one that belongs to it goes on
// with it, and the last ends it as one key nobody tests; one that does not
// ends it there and is a key of its own: false, the byte is still to take.
bool KeyDecoder::continue_character(unsigned char byte, std::vector<KeyEvent>& events)
{
    bool belongs = is_utf8_trail(byte);
    if (charset_ == Charset::gbk) {
        const bool digit = byte >= 0x30 && byte <= 0x39;
        switch (sequence_.size()) {
        case 1:
            belongs = digit || (byte >= 0x40 && byte <= 0xFE && byte != 0x7F);
            // A digit in second place marks a four-byte character. The 3 includes this byte, and
            // the decrement below leaves 2 to come.
            if (digit) character_left_ = 3;
            break;
        case 2: belongs = byte >= 0x81 && byte <= 0xFE; break;
        default: belongs = digit; break;
        }
    }
    if (belongs) {
        sequence_.push_back(static_cast<char>(byte));
        if (--character_left_ > 0) return true;
    } else {
        character_left_ = 0;
    }
    sequence_.clear();
    events.push_back(pressed(vk_unknown));
    return belongs;
}

// Runs after each byte added to an escape sequence, so sequence_ holds at least two bytes and
// index 1 exists. The event is sent once the sequence is complete; until then nothing changes.
void KeyDecoder::finish_escape(std::vector<KeyEvent>& events)
{
    const unsigned char introducer = static_cast<unsigned char>(sequence_[1]);
    const unsigned char last = static_cast<unsigned char>(sequence_.back());
    bool done = false;
    KeyEvent event = pressed(vk_unknown);
    if (introducer == '[') {
        // The length test is needed because '[' itself lies in the range of final bytes and would
        // end the sequence at once.
        if (sequence_.size() > 2 && last >= 0x40 && last <= 0x7E) {
            event = decode_csi(std::string_view(sequence_).substr(2));
            done = true;
        }
    } else if (introducer == 'O') {
        done = sequence_.size() == 3;
        if (done) event.vk = home_or_end(static_cast<char>(last), 0);
    } else {
        // Alt with a key, or a sequence of another kind.
        done = true;
    }
    if (!done && sequence_.size() >= longest_sequence) done = true;
    if (!done) return;
    sequence_.clear();
    events.push_back(event);
}

// Without true_state_ a release is dropped, while presses and repeats are queued. With it, each
// event first updates held_, and presses and repeats are queued as well. Terminal reports are no
// keys and stop at the first test.
void KeyState::take(const KeyEvent& event, std::string_view bytes)
{
    if (event.type != KeyEvent::press && event.type != KeyEvent::repeat && event.type != KeyEvent::release) return;
    if (!true_state_) {
        if (event.type != KeyEvent::release) queue({event.vk, event.ctrl, event.typed, std::string(bytes)});
        return;
    }
    const bool held = event.type != KeyEvent::release;
    if (event.vk == vk_ctrl || event.vk == vk_shift || event.vk == vk_alt) {
        // A modifier alone ends no wait, as with the console's own pause.
        if (held) {
            held_.insert(event.vk);
        } else {
            held_.erase(event.vk);
        }
        return;
    }
    // A report that carries modifiers corrects held_, so a Ctrl whose release never arrived does
    // not stay down past the next such key.
    if (event.modifiers_known) {
        if (event.ctrl) {
            held_.insert(vk_ctrl);
        } else {
            held_.erase(vk_ctrl);
        }
    }
    // Unknown keys are not held, since different ones share this code, but they are still queued
    // below and so can end a wait.
    if (event.vk != vk_unknown) {
        if (held) {
            held_.insert(event.vk);
        } else {
            held_.erase(event.vk);
        }
    }
    if (held) queue({event.vk, event.ctrl, event.typed, std::string(bytes)});
}

void KeyState::queue(Press press)
{
    // A full queue loses its oldest press, so the newest input is kept.
    if (queue_.size() >= queue_limit) queue_.pop_front();
    queue_.push_back(std::move(press));
}

// Joins the raw bytes of the waiting presses in order of arrival and empties the queue, so none of
// them can end a later wait.
std::string KeyState::take_typed()
{
    std::string typed;
    for (const Press& press : queue_) typed += press.bytes;
    queue_.clear();
    return typed;
}

// Without true_state_ the last press counts as down until it is replaced. Forgetting it here keeps
// an old key from being answered again after a new wait.
void KeyState::begin_wait()
{
    if (!true_state_) last_ = {vk_unknown, false, 0, {}};
}

// Takes the oldest press, or gives nullopt when none waits. Without true_state_ that press becomes
// what down answers from, so key tests belong after this call.
std::optional<KeyState::Press> KeyState::end_wait()
{
    if (queue_.empty()) return std::nullopt;
    Press press = queue_.front();
    queue_.pop_front();
    if (!true_state_) last_ = press;
    return press;
}

bool KeyState::down(int vk) const
{
    if (true_state_) return held_.count(vk) > 0;
    // One press can answer two tests: after Ctrl+Z both vk_ctrl and 'Z' are down. An unknown key
    // matches no test, even one for vk_unknown.
    if (vk == vk_ctrl) return last_.ctrl;
    return vk != vk_unknown && last_.vk == vk;
}

// Removes just the first queued Ctrl+Z and leaves the other presses in order. With true_state_ the
// held pair counts too, so repeated calls stay true while both keys are down.
bool KeyState::take_skip()
{
    auto skip = std::find_if(queue_.begin(), queue_.end(), [](const Press& p) { return p.ctrl && p.vk == 'Z'; });
    const bool queued = skip != queue_.end();
    if (queued) queue_.erase(skip);
    return queued || (true_state_ && held_.count(vk_ctrl) && held_.count('Z'));
}

// Gives 0 for a key without a meaning here. Ctrl is tested first, so Ctrl+Q is not taken for 'q'.
// Space is matched by its key code because its typed is 0.
int watch_key(const KeyState::Press& press)
{
    if (press.ctrl) return press.vk == 'C' ? watch_ctrl_c : 0;
    if (press.vk == vk_space) return ' ';
    if (press.vk == vk_home) return watch_home;
    if (press.vk == vk_end) return watch_end;
    switch (press.typed) {
    case '+':
    case '=': return '+';
    case '-':
    case '.':
    case '[':
    case ']':
    case 'q': return press.typed;
    case 'Q': return 'q';
    default: return 0;
    }
}

// Drops whole sequences and keeps the rest: "ab", "ESC [ 5 ~" and "c" give "abc".
std::string without_escape_sequences(std::string_view typed)
{
    std::string kept;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (static_cast<unsigned char>(typed[i]) != escape) {
            kept += typed[i];
            continue;
        }
        // Steps onto the byte after ESC, which is dropped too, as with Alt and a key. An ESC at
        // the very end is dropped alone.
        if (++i >= typed.size()) break;
        if (typed[i] == '[') {
            // Parameters and intermediates, up to the final byte.
            while (++i < typed.size() && (typed[i] < 0x40 || typed[i] > 0x7E)) {
            }
        } else if (typed[i] == 'O') {
            // Skips the one byte that follows 'O'; the loop's own step then moves past it.
            ++i;
        }
    }
    return kept;
}

}  // namespace liguang::platform
