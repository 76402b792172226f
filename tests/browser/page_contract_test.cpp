// The game's side of the contract with the page (site/contract.mjs, made
// page_contract.h by the build): the cells the page is handed, read word by
// word as the page reads them, and the presses it gives, decoded as the
// game decodes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/watch_keys.h"
#include "platform/web/cell_screen.h"
#include "platform/web/page_contract.h"
#include "platform/web/page_press.h"

namespace liguang::platform {
namespace {

namespace contract = page_contract;

// The words of the cell at a row and column, as the page is handed them.
struct Words {
    std::uint32_t point;
    std::uint32_t attr;
    // One of part_whole, part_left and part_right.
    std::uint32_t part;
};

// Reads the cells as a flat run of 32-bit words and not through PageCell's members, so a change in
// the struct's layout that the contract does not follow makes these tests fail.
Words words_at(const GameScreen& screen, int row, int col)
{
    std::vector<PageCell> page;
    lay_out_page(screen, page);
    const auto* words = reinterpret_cast<const std::uint32_t*>(page.data());
    // Cells run row by row with cell_words words each: row 0, column 2 starts at word 2 *
    // cell_words.
    const std::size_t first = static_cast<std::size_t>(row * GameScreen::columns + col) * contract::cell_words;
    const std::uint32_t attr_word = words[first + contract::cell_attr_word];
    return {words[first + contract::cell_point_word], attr_word & contract::attr_mask,
            attr_word >> contract::part_shift};
}

TEST(PageContract, TheKeysThePageGivesAreTheGamesVirtualKeysAndWatchersKeys)
{
    const struct {
        const char* name;
        std::uint32_t page;
        int game;
    } keys[] = {
        {"Backspace", contract::vk_backspace, vk_backspace},
        {"Enter", contract::vk_enter, vk_enter},
        {"Shift", contract::vk_shift, vk_shift},
        {"Ctrl", contract::vk_ctrl, vk_ctrl},
        {"Alt", contract::vk_alt, vk_alt},
        {"Escape", contract::vk_escape, vk_escape},
        {"Space", contract::vk_space, vk_space},
        {"watching: Ctrl+C", contract::watch_ctrl_c, watch_ctrl_c},
        {"watching: Home", contract::watch_home, watch_home},
        {"watching: End", contract::watch_end, watch_end},
    };
    // Compared value by value, since a key whose two numbers differed would reach the game as some
    // other key.
    for (const auto& key : keys) EXPECT_EQ(key.page, static_cast<std::uint32_t>(key.game)) << key.name;
}

TEST(PageContract, AWideCharacterIsItsCodePointOnTheLeftHalfAndNothingOnTheRight)
{
    GameScreen screen;
    // All sixteen attribute bits are set, so a bit lost to the part, which shares the word, would
    // show.
    screen.set_attr(0xFFFF);
    screen.write(utf8_to_gbk("墙") + "a");
    const Words left = words_at(screen, 0, 0);
    const Words right = words_at(screen, 0, 1);
    const Words narrow = words_at(screen, 0, 2);
    EXPECT_EQ(left.point, static_cast<std::uint32_t>(U'墙'));
    EXPECT_EQ(left.part, contract::part_left);
    EXPECT_EQ(right.part, contract::part_right);
    EXPECT_EQ(narrow.point, static_cast<std::uint32_t>('a'));
    EXPECT_EQ(narrow.part, contract::part_whole);
    // Every bit of the attribute crosses, on each part.
    for (const Words& cell : {left, right, narrow}) EXPECT_EQ(cell.attr, 0xFFFFu);
}

TEST(PageContract, EveryForegroundOnEveryBackgroundCrossesAsItsColours)
{
    GameScreen screen;
    // Writes the 256 colour pairs in one run that wraps from row to row, so cell n holds
    // foreground n % 16 on background n / 16: cell 37 is foreground 5 on background 2.
    for (std::uint32_t back = 0; back < 16; ++back) {
        for (std::uint32_t fore = 0; fore < 16; ++fore) {
            // The shift binds tighter than the |, so it moves the background alone.
            screen.set_attr(static_cast<std::uint16_t>(fore | back << contract::background_shift));
            screen.write("x");
        }
    }
    for (std::uint32_t at = 0; at < 256; ++at) {
        const Words cell = words_at(screen, static_cast<int>(at) / GameScreen::columns,
                                    static_cast<int>(at) % GameScreen::columns);
        EXPECT_EQ(cell.attr & contract::foreground_mask, at % 16) << "cell " << at;
        EXPECT_EQ((cell.attr & contract::background_mask) >> contract::background_shift, at / 16) << "cell " << at;
    }
}

TEST(PageContract, APressIsDecodedAsThePageEncodesIt)
{
    // The rows cover a key with its character, a key without one and a character without a key.
    // The last fills all key bits and the seven bits of 0x7F, so fields that overlapped would
    // spoil one another.
    const struct {
        const char* name;
        std::uint32_t vk;
        bool ctrl;
        char typed;
    } presses[] = {
        {"a", 'A', false, 'a'},
        {"Ctrl+Z", 'Z', true, '\0'},
        {"Enter", contract::vk_enter, false, '\0'},
        {"~ (no key of the game)", 0, false, '~'},
        {"every key bit, Ctrl, DEL", contract::press_key_mask, true, '\x7F'},
    };
    for (const auto& press : presses) {
        // The key stays in the low bits, Ctrl has a bit of its own and the character is shifted
        // above them. The characters here end at 0x7F, so widening a signed char brings in no
        // extra high bits.
        const std::uint32_t encoded = press.vk | (press.ctrl ? contract::press_ctrl_bit : 0) |
                                      static_cast<std::uint32_t>(press.typed) << contract::press_typed_shift;
        const PagePress decoded = page_press(encoded);
        EXPECT_EQ(decoded.vk, static_cast<int>(press.vk)) << press.name;
        EXPECT_EQ(decoded.ctrl, press.ctrl) << press.name;
        EXPECT_EQ(decoded.typed, press.typed) << press.name;
    }
}

}  // namespace
}  // namespace liguang::platform
