// A key press as the page hands it to the game, by the contract with the
// page (site/contract.mjs): the key's virtual-key code, Ctrl, and the ASCII
// character it typed (0 for none).
#pragma once

#include <cstdint>

#include "platform/web/page_contract.h"

namespace liguang::platform {

struct PagePress {
    int vk;
    bool ctrl;
    char typed;
};

constexpr PagePress page_press(std::uint32_t press)
{
    using namespace page_contract;
    return {static_cast<int>(press & press_key_mask), (press & press_ctrl_bit) != 0,
            static_cast<char>((press >> press_typed_shift) & press_typed_mask)};
}

}  // namespace liguang::platform
