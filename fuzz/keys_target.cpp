// The terminal's key decoder fed arbitrary bytes, as a terminal or a pipe
// might send them, in pieces of any size, with the key state taking every
// event and the game waiting and sampling keys in between. The first byte
// picks plain key presses or true key state and the size of the pieces.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ansi/keys.h"
#include "platform/console.h"

namespace {

using liguang::platform::KeyEvent;

void require(bool holds)
{
    if (!holds) std::abort();
}

bool is_known_key(int vk)
{
    using namespace liguang::platform;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return true;
    switch (vk) {
    case vk_unknown:
    case vk_backspace:
    case vk_tab:
    case vk_enter:
    case vk_shift:
    case vk_ctrl:
    case vk_alt:
    case vk_escape:
    case vk_space:
    case vk_end:
    case vk_home: return true;
    default: return false;
    }
}

void take_all(liguang::platform::KeyState& state, const std::vector<KeyEvent>& events)
{
    for (const KeyEvent& event : events) {
        require(is_known_key(event.vk));
        state.take(event);
    }
}

// One pass of a screen: wait, then test every key the game knows.
void play_a_pass(liguang::platform::KeyState& state)
{
    state.begin_wait();
    if (!state.end_wait()) return;
    for (int vk = 0; vk < 128; ++vk) (void)state.down(vk);
    (void)state.take_skip();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    liguang::platform::KeyDecoder decoder;
    liguang::platform::KeyState state;
    state.use_true_state(data[0] & 1);
    const std::size_t piece = (data[0] >> 1) % 16 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!bytes.empty()) {
        const std::string_view part = bytes.substr(0, piece);
        bytes.remove_prefix(part.size());
        take_all(state, decoder.feed(part));
        play_a_pass(state);
    }
    const std::vector<KeyEvent> last = decoder.flush();
    require(last.size() <= 1 && !decoder.pending());
    take_all(state, last);
    while (state.end_wait()) play_a_pass(state);
    return 0;
}
