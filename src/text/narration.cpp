/*
 * Types a text out on a fixed timetable and prints the title banner. The clock reads and skip
 * tests in the typing loop are answered from records in a replay, so changing their number or
 * order stops older recordings from matching.
 */
#include "text/narration.h"

#include <cstdint>

#include "text/services.h"
#include "text/text.h"

namespace liguang {
namespace {

constexpr int byte_ms = 30;
constexpr int pause_ms = 2000;

// Sleeps until the schedule's deadline, so time spent writing is not added
// to every step.
void sleep_until(Console& handle, std::int64_t deadline)
{
    // Behind the deadline there is no sleep, and as later deadlines do not move, the lost time is
    // caught up.
    std::int64_t left = deadline - handle.now_ms();
    if (left > 0) handle.sleep_ms(static_cast<int>(left));
}

}  // namespace

void print(std::string_view utf8_text, Console& handle)
{
    const std::string& text = gbk(utf8_text);
    color(handle, bright_magenta);
    const std::int64_t start = handle.now_ms();
    // Milliseconds from the start. For "a*b" the a ends at 30, the star's pause at 2030, its own
    // step at 2060 and the b at 2090.
    std::int64_t schedule = 0;
    bool inside_character = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        // A trail byte can have a lead byte's value, so it is tested only outside a character.
        const bool lead = !inside_character && is_gbk_lead(static_cast<unsigned char>(byte));
        if (inside_character) {
            handle.write(std::string_view(&text[i], 1));
        } else if (byte == ' ') {
            handle.write("\n");
        } else if (byte == '*') {
            schedule += pause_ms;
            sleep_until(handle, start + schedule);
        } else {
            handle.write(std::string_view(&text[i], 1));
        }
        inside_character = lead;
        schedule += byte_ms;
        sleep_until(handle, start + schedule);
        if (handle.poll_skip()) {
            // Never leave half a character on the screen.
            if (inside_character && i + 1 < text.size()) handle.write(std::string_view(&text[i + 1], 1));
            // A skipped text ends without the line end that a full one gets.
            colorclear(handle);
            return;
        }
    }
    colorclear(handle);
    handle.write("\n");
}

void logo(Console& handle)
{
    struct Mark {
        int attr;
        const char* glyph;
    };
    static const Mark title[] = {
        {110, "◎"}, {109, "新"}, {96, "·"}, {97, "砾"}, {99, "光"}, {110, "迷"}, {99, "阵"}, {97, "记"}, {97, "◎"},
    };
    for (const Mark& mark : title) {
        color(handle, mark.attr);
        handle.write(gbk(mark.glyph));
    }
    handle.write("\n");
    color(handle, 71);
    handle.write(gbk("祝大家2026马年快乐!\n"));
    colorclear(handle);
}

}  // namespace liguang
