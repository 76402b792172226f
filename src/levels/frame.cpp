/*
 * Gives the levels their common parts: painting a grid, walking on it, and the screens that open
 * and close a level. step changes the caller's Pos, and draw_grid paints the player wherever that
 * Pos stands. The story and the reward both depend on cs[1], the last level finished: they come
 * only while it is one below the level, and success_epilogue raises it, so winning again pays
 * nothing.
 */
#include "levels/frame.h"

#include "progress/save_code.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"
#include "text/text.h"

namespace liguang {

// A tile with no_colour is written in whatever colour the cell before it left behind.
void draw_tile(Console& handle, const TileTable& tiles, int code)
{
    const Tile& tile = tiles.at(code);
    if (tile.attr != no_colour) color(handle, tile.attr);
    put(handle, tile.glyph);
}

void draw_player(Console& handle)
{
    colorclear(handle);
    put(handle, "我");
}

void draw_rows(Console& handle, const Grid& grid, const std::function<void(int row, int col)>& paint)
{
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) paint(row, col);
        handle.write("\n");
    }
}

void draw_grid(Console& handle, const Grid& grid, const TileTable& tiles, Pos player)
{
    draw_rows(handle, grid, [&](int row, int col) {
        if (Pos{row, col} == player)
            draw_player(handle);
        else
            draw_tile(handle, tiles, grid(row, col));
    });
    // Keeps the last tile's colour from running into the text below the grid.
    colorclear(handle);
}

// The view is a square with its edges included: radius 1 shows 3 by 3 cells.
bool in_view(std::int64_t player_row, std::int64_t player_col, std::int64_t row, std::int64_t col, std::int64_t radius)
{
    return row >= player_row - radius && row <= player_row + radius && col >= player_col - radius &&
           col <= player_col + radius;
}

void draw_unseen(Console& handle)
{
    color(handle, grey);
    put(handle, "??");
}

bool wall_blocks(int code, int) { return code == 1; }

void step_one(Console& handle, const Grid& grid, Pos& player, Bounds bounds, int key_code, const Blocks& blocks)
{
    if (!key(handle, key_code)) return;
    // Only the bound of the axis moved along is tested, so a player who has
    // left the bounds (through a level's own gap) can still walk.
    Pos to = player;
    // clang-format off
    switch (key_code) {
    case 'D': ++to.col; if (to.col > bounds.max_col) return; break;
    case 'A': --to.col; if (to.col < 1) return; break;
    case 'S': ++to.row; if (to.row > bounds.max_row) return; break;
    case 'W': --to.row; if (to.row < 1) return; break;
    default: return;
    }
    // clang-format on
    if (blocks(grid[to], key_code)) return;
    player = to;
}

void step(Console& handle, const Grid& grid, Pos& player, Bounds bounds, const Blocks& blocks)
{
    constexpr int key_codes[] = {'D', 'A', 'S', 'W'};
    // Each key starts from where the one before it left the player. With D and S both down, (2,2)
    // goes to (2,3) and then (3,3); if (2,3) is blocked, S is tried from (2,2).
    for (int key_code : key_codes) step_one(handle, grid, player, bounds, key_code, blocks);
}

void opening_story(Console& handle, int level, std::string_view story, std::string_view prompt)
{
    if (cs[1] != level - 1 || hide_story != 0) return;
    print(story, handle);
    if (!prompt.empty()) line(handle, prompt);
    pause(handle);
}

void success_epilogue(Console& handle, int level, int coins)
{
    if (cs[1] != level - 1) return;
    cs[1] = level;
    get_coin(handle, coins);
    // The code is made after get_coin has run, so it is built from the coin value as it stands
    // then.
    const std::string code = out(coin, level, ac, shop);
    const std::string failure = output(handle, code);
    if (failure.empty()) return;
    // The prompt that follows waits for a key, and keeps its own colour.
    show_save_failure(handle, failure, code);
    color(handle, dark_yellow);
}

namespace {

// The line end and the prompt line that close an ending; an ending without a
// prompt goes straight to its wait.
void closing_prompt(Console& handle, std::string_view prompt)
{
    if (prompt.empty()) return;
    line(handle);
    line(handle, prompt);
}

}  // namespace

void end_screen(Console& handle, std::string_view narration, std::string_view prompt)
{
    cls(handle);
    print(narration, handle);
    closing_prompt(handle, prompt);
    pause(handle);
}

void success_screen(Console& handle, int level, std::string_view narration, std::string_view prompt, int coins)
{
    cls(handle);
    print(narration, handle);
    // Comes between the narration and the prompt, so a save failure is shown on this same screen
    // before its one wait for a key.
    success_epilogue(handle, level, coins);
    closing_prompt(handle, prompt);
    pause(handle);
}

}  // namespace liguang
