#include "levels/frame.h"

#include "console/narration.h"
#include "console/services.h"
#include "console/text.h"
#include "progress/save_code.h"
#include "progress/state.h"

namespace liguang {

void draw_tile(const TileTable& tiles, int code)
{
    const Tile& tile = tiles.at(code);
    if (tile.attr != no_colour) color(console(), tile.attr);
    put(tile.glyph);
}

void draw_player()
{
    colorclear(console());
    put("我");
}

void draw_rows(const Grid& grid, const std::function<void(int row, int col)>& paint)
{
    for (int row = 0; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) paint(row, col);
        console().write("\n");
    }
}

void draw_grid(const Grid& grid, const TileTable& tiles, Pos player)
{
    draw_rows(grid, [&](int row, int col) {
        if (Pos{row, col} == player)
            draw_player();
        else
            draw_tile(tiles, grid(row, col));
    });
    colorclear(console());
}

bool in_view(std::int64_t player_row, std::int64_t player_col, std::int64_t row, std::int64_t col,
             std::int64_t radius)
{
    return row >= player_row - radius && row <= player_row + radius && col >= player_col - radius &&
           col <= player_col + radius;
}

void draw_unseen()
{
    color(console(), grey);
    put("??");
}

bool wall_blocks(int code, int) { return code == 1; }

void step_one(const Grid& grid, Pos& player, Bounds bounds, int key_code, const Blocks& blocks)
{
    if (!key(key_code)) return;
    // Only the bound of the axis moved along is tested, so a player who has
    // left the bounds (through a level's own gap) can still walk.
    Pos to = player;
    switch (key_code) {
    case 'D': ++to.col; if (to.col > bounds.max_col) return; break;
    case 'A': --to.col; if (to.col < 1) return; break;
    case 'S': ++to.row; if (to.row > bounds.max_row) return; break;
    case 'W': --to.row; if (to.row < 1) return; break;
    default: return;
    }
    if (blocks(grid[to], key_code)) return;
    player = to;
}

void step(const Grid& grid, Pos& player, Bounds bounds, const Blocks& blocks)
{
    for (int key_code : {'D', 'A', 'S', 'W'}) step_one(grid, player, bounds, key_code, blocks);
}

void opening_story(int level, std::string_view story, std::string_view prompt)
{
    if (cs[1] != level - 1 || hide_story != 0) return;
    print(story, console());
    if (!prompt.empty()) line(prompt);
    pause();
}

void success_epilogue(Console& handle, int level, int coins)
{
    if (cs[1] != level - 1) return;
    cs[1] = level;
    get_coin(handle, coins);
    const std::string code = out(coin, level, ac, shop);
    const std::string failure = output(code);
    if (failure.empty()) return;
    // The prompt that follows waits for a key, and keeps its own colour.
    show_save_failure(handle, failure, code);
    color(handle, dark_yellow);
}

namespace {

// The line end and the prompt line that close an ending; an ending without a
// prompt goes straight to its wait.
void closing_prompt(std::string_view prompt)
{
    if (prompt.empty()) return;
    line();
    line(prompt);
}

}  // namespace

void end_screen(std::string_view narration, std::string_view prompt)
{
    cls();
    print(narration, console());
    closing_prompt(prompt);
    pause();
}

void success_screen(Console& handle, int level, std::string_view narration, std::string_view prompt, int coins)
{
    cls(handle);
    print(narration, handle);
    success_epilogue(handle, level, coins);
    closing_prompt(prompt);
    pause(handle);
}

}  // namespace liguang
