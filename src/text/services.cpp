/*
 * Passes each call on to the console it is given, turning UTF-8 texts into GBK on the way; nothing
 * is kept between calls.
 */
#include "text/services.h"

#include "text/text.h"

namespace liguang {
namespace {

// The letter is tested only while Ctrl is down, so a chord makes one or two key tests. A replay
// expects the same tests in the same order.
bool chord(Console& handle, int letter) { return key(handle, platform::vk_ctrl) && key(handle, letter); }

}  // namespace

void color(Console& handle, int attr) { handle.set_attr(static_cast<std::uint16_t>(attr)); }
// White is the resting colour that coloured texts return to.
void colorclear(Console& handle) { color(handle, white); }

void qd(Console& window) { window.message_box(gbk("敬请期待"), gbk("该功能暂未实现,敬请期待!")); }

void show_cursor(Console& handle, bool visible) { handle.show_cursor(visible); }

void cls(Console& handle) { handle.clear(); }
void pause(Console& handle) { handle.wait_key(); }
// Fractions of a millisecond are dropped: 1.5 seconds give 1500 ms, 0.0015 give 1.
void wait(Console& handle, double seconds) { handle.sleep_ms(static_cast<int>(seconds * 1000.0)); }

bool key(Console& handle, int vk) { return handle.key_down(vk); }
bool Ctrl_E(Console& handle) { return chord(handle, 'E'); }
bool exit(Console& handle) { return chord(handle, 'Z'); }
bool GUN_W(Console& handle) { return chord(handle, 'W'); }
bool GUN_A(Console& handle) { return chord(handle, 'A'); }
bool GUN_S(Console& handle) { return chord(handle, 'S'); }
bool GUN_D(Console& handle) { return chord(handle, 'D'); }

void put(Console& handle, std::string_view utf8) { handle.write(gbk(utf8)); }

void line(Console& handle, std::string_view utf8)
{
    put(handle, utf8);
    handle.write("\n");
}

void line(Console& handle, int attr, std::string_view utf8)
{
    color(handle, attr);
    line(handle, utf8);
}

}  // namespace liguang
