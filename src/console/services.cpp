/*
 * Forwards the small services to a Console. Those given a handle or window use it directly, and
 * the rest go through the one pointer that use_console sets. console() dereferences that pointer
 * as it is, so use_console must come before any of them.
 */
#include "console/services.h"

#include "console/text.h"

namespace liguang {
namespace {

Console* current = nullptr;

// Ctrl is asked first, and the letter only if Ctrl is down.
bool chord(int letter) { return key(platform::vk_ctrl) && key(letter); }

}  // namespace

void use_console(Console& console) { current = &console; }
Console& console() { return *current; }

void color(Console& handle, int attr) { handle.set_attr(static_cast<std::uint16_t>(attr)); }
void colorclear(Console& handle) { color(handle, white); }
void cls() { console().clear(); }
void pause() { console().wait_key(); }
// Fractions of a millisecond are cut off: 0.25 sleeps 250, 0.0005 sleeps 0.
void wait(double seconds) { console().sleep_ms(static_cast<int>(seconds * 1000.0)); }

void qd(Console& window)
{
    window.message_box(gbk("敬请期待"), gbk("该功能暂未实现,敬请期待!"));
}

void show_cursor(Console& handle, bool visible) { handle.show_cursor(visible); }

bool key(int vk) { return console().key_down(vk); }
bool Ctrl_E() { return chord('E'); }
bool exit() { return chord('Z'); }
bool GUN_W() { return chord('W'); }
bool GUN_A() { return chord('A'); }
bool GUN_S() { return chord('S'); }
bool GUN_D() { return chord('D'); }

void put(std::string_view utf8) { console().write(gbk(utf8)); }

void line(std::string_view utf8)
{
    put(utf8);
    console().write("\n");
}

void line(int attr, std::string_view utf8)
{
    color(console(), attr);
    line(utf8);
}

}  // namespace liguang
