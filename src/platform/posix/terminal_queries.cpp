#include "platform/posix/terminal_queries.h"

#include <string>

#include "platform/ansi/sequences.h"

namespace liguang::platform {
namespace {

// Long enough for a terminal at the far end of a slow link. Terminals answer
// the device-attributes question that follows the keyboard one, so only a
// terminal that answers nothing at all waits this long.
constexpr int answer_timeout_ms = 1000;
// The column after the probe symbol when the terminal drew it two wide.
constexpr int wide_symbol_end_col = 3;
// How long after its last question the game waits for the answers still
// owed before it reads a typed answer in cooked mode, where the terminal
// would echo them.
constexpr int owed_answer_limit_ms = 3000;

}  // namespace

// Writes a question and takes in what comes until the terminal answers its
// device-attributes part, or the time is up.
void TerminalQueries::ask(std::string_view question)
{
    input_.forget_answers();
    input_.begin_asking();
    send_(question);
    ++attributes_asked_;
    last_question_ms_ = monotonic_ms();
    const std::int64_t deadline = monotonic_ms() + answer_timeout_ms;
    while (!input_.answers().attributes) {
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) break;
        input_.pump(static_cast<int>(left), true);
    }
    input_.end_asking();
}

bool TerminalQueries::answers_attributes()
{
    ask(sequences::ask_device_attributes);
    return input_.answers().attributes;
}

// Terminals that speak the kitty keyboard protocol answer "CSI ? flags u";
// every terminal answers the device-attributes query that follows it.
bool TerminalQueries::speaks_keyboard_protocol()
{
    ask(std::string(sequences::ask_keyboard_flags) + std::string(sequences::ask_device_attributes));
    return input_.answers().keyboard_protocol;
}

void TerminalQueries::ask_symbol_width()
{
    input_.expect_cursor_report();
    last_question_ms_ = monotonic_ms();
    send_("\r\xe2\x97\x8e" + std::string(sequences::ask_cursor_position));
}

bool TerminalQueries::symbol_drawn_wide()
{
    send_("\r" + std::string(sequences::erase_whole_line));
    return input_.answers().cursor_col == wide_symbol_end_col;
}

// Terminals answer in order: one that answered every device-attributes
// question owes nothing more. One that did not may be slow (a distant
// link): its answers are waited for, for a while.
bool TerminalQueries::owes_answers() const { return input_.answers().attributes_reports < attributes_asked_; }

void TerminalQueries::wait_for_owed_answer()
{
    if (!owes_answers()) return;
    // What the player types meanwhile is kept for the answer.
    input_.begin_asking();
    while (owes_answers()) {
        const std::int64_t left = last_question_ms_ + owed_answer_limit_ms - monotonic_ms();
        if (left <= 0) break;
        input_.pump(static_cast<int>(left), true);
    }
    input_.end_asking();
}

}  // namespace liguang::platform
