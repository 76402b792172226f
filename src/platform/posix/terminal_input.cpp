#include "platform/posix/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>

#include "platform/posix/input_wait.h"
#include "platform/posix/restore.h"
#include "platform/posix/typed_answers.h"

namespace liguang::platform {
namespace {

// How long the rest of an escape sequence may take to come: a terminal at
// the far end of a slow link sends one key in several pieces. Only then is
// what came taken as a key of its own (a lone Esc).
constexpr int escape_timeout_ms = 400;
// What is read from input that is not a terminal, at a time.
constexpr size_t input_block = 4096;
// The most bytes typed before the first question that are kept for its answer.
constexpr size_t typeahead_limit = 4096;
// The most bytes of one key press kept for what it typed: more are no key.
constexpr size_t key_bytes_limit = 64;

}  // namespace

std::int64_t monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TerminalInput::TerminalInput(bool from_terminal, Charset charset, InputOwner& owner)
    : from_terminal_(from_terminal), owner_(owner), decoder_(charset)
{}

TerminalInput::Pumped TerminalInput::pump(int timeout_ms, bool read_keys)
{
    read_keys = read_keys && !ended_;
    // Keys read ahead from a pipe that is still open are taken without
    // waiting for more to come.
    const bool read_ahead = read_keys && !from_terminal_ && !pending_input_.empty();
    const InputReady ready = wait_for_input(wake_fd(), read_keys && !read_ahead ? STDIN_FILENO : -1,
                                            read_ahead ? 0 : timeout_ms);
    if (ready.interrupted || ready.woken) owner_.woken();
    if (ready.keys_failed) input_ended();
    if (ready.keys || read_ahead) {
        if (from_terminal_) {
            read_from_terminal();
        } else {
            read_from_file();
        }
    }
    return ready.woken || ready.keys || read_ahead ? Pumped::input : Pumped::nothing;
}

void TerminalInput::read_from_terminal()
{
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) input_ended();
    if (got <= 0) return;
    const std::string_view taken(bytes, static_cast<size_t>(got));
    if (asking_ && typeahead_.size() + taken.size() <= typeahead_limit) typeahead_ += taken;
    // One byte at a time, so that each press knows the bytes that made it.
    for (char byte : taken) {
        if (key_bytes_.size() < key_bytes_limit) key_bytes_ += byte;
        take_events(decoder_.feed(std::string_view(&byte, 1)));
    }
    if (decoder_.pending()) sequence_byte_ms_ = monotonic_ms();
}

// Keys that are not from a terminal are taken one byte at a time, so the
// answers typed between them stay for the game's reads.
void TerminalInput::read_from_file()
{
    if (pending_input_.empty() && !fill_input()) {
        input_ended();
        return;
    }
    take_events(decoder_.feed(std::string_view(pending_input_).substr(0, 1)));
    pending_input_.erase(0, 1);
}

void TerminalInput::input_ended()
{
    if (!watching_) owner_.input_ended();
    ended_ = true;
    KeyEvent q;
    q.typed = 'q';
    keys_.take(q);
}

// Reads the next block of input that is not a terminal; false at its end.
bool TerminalInput::fill_input()
{
    char block[input_block];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        pending_input_.append(block, static_cast<size_t>(got));
        return true;
    }
}

void TerminalInput::drain()
{
    if (!from_terminal_) return;
    while (pump(0, true) == Pumped::input) {
    }
}

void TerminalInput::wait_for_keys(int timeout_ms)
{
    if (!decoder_.pending()) {
        pump(timeout_ms, true);
        return;
    }
    std::int64_t left = sequence_byte_ms_ + escape_timeout_ms - monotonic_ms();
    if (timeout_ms >= 0) left = std::min<std::int64_t>(left, timeout_ms);
    if (left > 0) pump(static_cast<int>(left), true);
    if (decoder_.pending() && monotonic_ms() - sequence_byte_ms_ >= escape_timeout_ms) take_events(decoder_.flush());
}

void TerminalInput::take_events(const std::vector<KeyEvent>& events)
{
    if (events.empty()) return;
    const std::string bytes = std::move(key_bytes_);
    key_bytes_.clear();
    bool typed_given = false;
    for (const KeyEvent& event : events) {
        if (event.type == KeyEvent::flags_report) {
            answers_.keyboard_protocol = true;
            answers_.keyboard_flags = event.flags;
        }
        if (event.type == KeyEvent::attributes_report) {
            answers_.attributes = true;
            ++answers_.attributes_reports;
        }
        if (event.type == KeyEvent::cursor_report) {
            take_cursor_report(event);
            continue;
        }
        if (event.type == KeyEvent::press && event.ctrl && event.vk == 'C' && !watching_) owner_.interrupted();
        // Typed before the first question: the bytes wait for its answer.
        if (asking_) continue;
        const bool types = !typed_given && event.type != KeyEvent::release;
        keys_.take(event, types ? typed_by(bytes, event) : std::string());
        typed_given = typed_given || types;
    }
}

// The answer to the symbol's question, however late it comes; asked
// nothing, the same bytes are a key no test knows (Shift+F3 on some
// terminals).
void TerminalInput::take_cursor_report(const KeyEvent& report)
{
    if (cursor_report_expected_) {
        answers_.cursor_col = report.col;
        cursor_report_expected_ = false;
        return;
    }
    if (!asking_) keys_.take(KeyEvent{});
}

std::string TerminalInput::take_typeahead()
{
    std::string typed;
    typed.swap(typeahead_);
    return typed;
}

std::string TerminalInput::read_line_from_file(size_t limit)
{
    if (pending_input_.empty() && !fill_input()) return std::string();
    return first_answer(pending_input_, limit);
}

}  // namespace liguang::platform
