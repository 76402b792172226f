/*
 * Builds both input modes by masking the player's, typing on top of keys: 0x1F7 gives 0xA0, then
 * 0xA7.
 */
#include "platform/win32/input_mode.h"

namespace liguang::platform {

unsigned long key_mode(unsigned long player_mode)
{
    return (player_mode & input_bits::insert) | input_bits::extended_flags;
}

unsigned long typed_mode(unsigned long player_mode)
{
    return key_mode(player_mode) | input_bits::line | input_bits::echo | input_bits::processed;
}

}  // namespace liguang::platform
