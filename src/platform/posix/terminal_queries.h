// The questions the game asks the terminal at start-up, and how long it
// waits for their answers: does it answer at all (device attributes), does
// it speak the kitty keyboard protocol, how wide does it draw a symbol such
// as "◎".
#pragma once

#include <functional>
#include <string_view>

#include "platform/posix/terminal_input.h"

namespace liguang::platform {

class TerminalQueries {
public:
    using Send = std::function<void(std::string_view)>;

    TerminalQueries(TerminalInput& input, Send send) : input_(input), send_(std::move(send)) {}

    // Does the terminal answer the device-attributes question?
    bool answers_attributes();
    // Does the terminal speak the kitty keyboard protocol? Then the flags it
    // has in force are in the input's answers.
    bool speaks_keyboard_protocol();
    // Draws one symbol that the console shows two columns wide at the start
    // of the line, and asks where the cursor went.
    void ask_symbol_width();
    // Erases the symbol: true when the terminal was seen to draw it two
    // columns wide itself, false when one or when it did not answer.
    bool symbol_drawn_wide();
    // A typed answer is about to be read in cooked mode, where the terminal
    // would echo answers still owed to it: they are waited for, in raw mode,
    // for a few seconds after the last question at most.
    void wait_for_owed_answer();

private:
    void ask(std::string_view question);
    bool owes_answers() const;

    TerminalInput& input_;
    Send send_;
    int attributes_asked_ = 0;
    std::int64_t last_question_ms_ = 0;
};

}  // namespace liguang::platform
