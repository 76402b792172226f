// The keys from the terminal: the input pump, which waits for the player's
// bytes and the wake-ups of the signals, the key decoder and the key state,
// and the terminal's answers to the game's questions, kept apart from keys.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ansi/keys.h"
#include "platform/ansi/screen_writer.h"

namespace liguang::platform {

// What the console does for the pump: the signals woke the game, the input
// ended, the player pressed Ctrl+C.
class InputOwner {
public:
    virtual void woken() = 0;
    [[noreturn]] virtual void input_ended() = 0;
    [[noreturn]] virtual void interrupted() = 0;

protected:
    ~InputOwner() = default;
};

// The terminal's answers to the start-up questions.
struct TerminalAnswers {
    bool keyboard_protocol = false;
    int keyboard_flags = 0;
    bool attributes = false;
    // Every device-attributes answer so far, however late.
    int attributes_reports = 0;
    // Where the cursor went after the symbol drawn for the question; 0: no
    // answer.
    int cursor_col = 0;
};

class TerminalInput {
public:
    enum class Pumped { input, nothing };

    TerminalInput(bool from_terminal, Charset charset, InputOwner& owner);

    bool from_terminal() const { return from_terminal_; }
    KeyState& keys() { return keys_; }

    // Waits up to timeout_ms (-1: for ever) for a wake-up, and for keys
    // when read_keys, and takes in what came.
    Pumped pump(int timeout_ms, bool read_keys);
    // Takes in what the terminal sent since the last look, without waiting.
    void drain();
    // Waits for keys until one is pressed, the wait is woken or timeout_ms
    // passed (-1: for ever): an escape sequence cut off between reads is
    // waited for, and ended as a key of its own only when nothing more came
    // for a while.
    void wait_for_keys(int timeout_ms = -1);
    // Someone watches a replay: Ctrl+C is a key like any other, and the end
    // of the input is a press of q, after which nothing more is read.
    void watch() { watching_ = true; }

    // Asking the terminal: what comes meanwhile is answers, and what the
    // player types meanwhile is kept for the first typed answer.
    void begin_asking() { asking_ = true; }
    void end_asking() { asking_ = false; }
    // A question is asked again: its earlier answers are forgotten.
    void forget_answers() { answers_.keyboard_protocol = answers_.attributes = false; }
    void expect_cursor_report() { cursor_report_expected_ = true; }
    bool cursor_report_expected() const { return cursor_report_expected_; }
    const TerminalAnswers& answers() const { return answers_; }

    // What was typed while the game asked the terminal, taken for an answer.
    std::string take_typeahead();
    // Typed ahead of the answer being read: kept for the next one.
    void keep_typeahead(std::string rest) { typeahead_ = std::move(rest) + typeahead_; }

    // One line of input that is not a terminal, at most limit bytes with its
    // line end; empty at the end of input.
    std::string read_line_from_file(size_t limit);

private:
    void read_from_terminal();
    void read_from_file();
    void input_ended();
    bool fill_input();
    void take_events(const std::vector<KeyEvent>& events);
    void take_cursor_report(const KeyEvent& report);

    bool from_terminal_;
    InputOwner& owner_;
    KeyDecoder decoder_;
    KeyState keys_;
    bool asking_ = false;
    bool watching_ = false;
    bool ended_ = false;
    bool cursor_report_expected_ = false;
    TerminalAnswers answers_;
    std::string typeahead_;
    // The bytes read since the decoder last made an event: the next one's.
    std::string key_bytes_;
    // Input that is not a terminal, read in blocks: bytes not yet taken.
    std::string pending_input_;
    // When the last byte of a sequence still open came.
    std::int64_t sequence_byte_ms_ = 0;
};

// Milliseconds on the machine's monotonic clock.
std::int64_t monotonic_ms();

}  // namespace liguang::platform
