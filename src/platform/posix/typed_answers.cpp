/*
 * Turns what the player types into answers. In cooked mode read_cooked_line takes a line the
 * terminal has already edited. For raw mode, typed_by gives the bytes of one key press, with Enter
 * and Backspace as bytes that edited acts on, and first_answer cuts one answer off the front.
 */
#include "platform/posix/typed_answers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ansi/keys.h"
#include "platform/utf8.h"

namespace liguang::platform {

std::string edited(std::string_view raw)
{
    std::string kept;
    for (char c : without_escape_sequences(raw)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x7F || byte == 0x08) {
            erase_last_character(kept);
        } else if (byte == '\r' || byte == '\n') {
            kept += '\n';
        } else if (byte >= 0x20 || byte == '\t') {
            kept += c;
        }
    }
    return kept;
}

std::string first_answer(std::string& typed, std::size_t size)
{
    const std::size_t line_end = typed.find('\n');
    // With "ab\ncd" typed and size 8, "ab\n" is taken and "cd" stays; with size 2, "ab" is taken
    // and "\ncd" stays.
    const std::size_t taken = std::min(size, line_end == std::string::npos ? typed.size() : line_end + 1);
    std::string answer = typed.substr(0, taken);
    typed.erase(0, taken);
    return answer;
}

// Changes only the settings passed in; the caller has to apply them to the terminal.
void turn_off_terminal_keys(termios& mode)
{
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
    mode.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
#ifdef VSTATUS
    mode.c_cc[VSTATUS] = _POSIX_VDISABLE;
#endif
#ifdef VDISCARD
    mode.c_cc[VDISCARD] = _POSIX_VDISABLE;
#endif
}

std::string read_cooked_line(int fd, const std::function<void()>& interrupted,
                             const std::function<void(std::string_view)>& echoed)
{
    char bytes[512];
    std::string typed;
    while (typed.empty()) {
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) {
            interrupted();
            continue;
        }
        // End of input, or an error other than EINTR, leaves the loop with typed still empty.
        if (got <= 0) break;
        const std::string_view line(bytes, static_cast<std::size_t>(got));
        echoed(line);
        typed = without_escape_sequences(line);
    }
    return typed;
}

std::string typed_by(const std::string& bytes, const KeyEvent& press)
{
    // Bytes without a leading escape are already what was typed, control bytes included.
    if (bytes.empty() || bytes.front() != '\x1b') return bytes;
    if (press.ctrl) return std::string();
    if (press.vk >= '0' && press.vk <= '9') return std::string(1, static_cast<char>(press.vk));
    if (press.vk >= 'A' && press.vk <= 'Z') return std::string(1, static_cast<char>(press.vk - 'A' + 'a'));
    if (press.vk == vk_enter) return "\r";
    if (press.vk == vk_space) return " ";
    if (press.vk == vk_backspace) return "\x7f";
    return std::string();
}

}  // namespace liguang::platform
