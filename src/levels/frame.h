// What the seven levels share: the working copy of a map, the drawing pass,
// the standard movement step, the opening story, the success epilogue and
// the end screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace liguang {

// A cell: row 0 at the top, column 0 at the left.
struct Pos {
    int row;
    int col;
    bool operator==(const Pos&) const = default;
};

// A level's working grid: a copy of its map, taken at every entry.
class Grid {
public:
    Grid(int height, int width, const int* map)
        : rows(height), cols(width), cells(map, map + static_cast<std::ptrdiff_t>(height) * width)
    {}

    int& operator()(int row, int col) { return cells[index(row, col)]; }
    int operator()(int row, int col) const { return cells[index(row, col)]; }
    int& operator[](Pos p) { return (*this)(p.row, p.col); }
    int operator[](Pos p) const { return (*this)(p.row, p.col); }
    bool inside(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }

    int rows;
    int cols;
    std::vector<int> cells;

private:
    size_t index(int row, int col) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
    }
};

// How a tile code is drawn: one full-width character in a colour. Floor is
// two spaces and sets no colour.
constexpr int no_colour = -1;
struct Tile {
    const char* glyph;
    int attr;
};
using TileTable = std::map<int, Tile>;

// The highest row and column that the movement step may enter; the lowest
// are always 1.
struct Bounds {
    int max_row;
    int max_col;
};

// Draws one tile, or the player ("我" in white).
void draw_tile(platform::Console& handle, const TileTable& tiles, int code);
void draw_player(platform::Console& handle);
// Draws the grid row by row, each cell by `paint`, a line end after each row.
void draw_rows(platform::Console& handle, const Grid& grid, const std::function<void(int row, int col)>& paint);
// The standard drawing of the grid: the player over any tile, every other
// cell by its tile; the colour reset to white at the end.
void draw_grid(platform::Console& handle, const Grid& grid, const TileTable& tiles, Pos player);

// The dark levels show only a square around the player: a cell is in view
// when neither its row nor its column is more than `radius` away. Every
// other cell is drawn unseen, "??" in grey, whatever it holds.
bool in_view(std::int64_t player_row, std::int64_t player_col, std::int64_t row, std::int64_t col, std::int64_t radius);
void draw_unseen(platform::Console& handle);

// Whether a code stops the player moving in direction `key` ('D', 'A', 'S', 'W').
using Blocks = std::function<bool(int code, int key)>;
bool wall_blocks(int code, int key);
// The standard movement step: D, A, S, W tested one after another, each from
// where the tests before it left the player. Bounds come before any cell is
// read.
void step(platform::Console& handle, const Grid& grid, Pos& player, Bounds bounds, const Blocks& blocks = wall_blocks);
// One of the four tests of the step.
void step_one(platform::Console& handle, const Grid& grid, Pos& player, Bounds bounds, int key,
              const Blocks& blocks = wall_blocks);

// At entry: plays the story when the level is the next to clear and stories
// are shown, then prints the prompt (may be empty, may begin with a line end)
// and waits for a key.
void opening_story(platform::Console& handle, int level, std::string_view story, std::string_view prompt);

// After a success narration: on the level's first success, raises the
// progress to the level, awards the coins and writes the save code.
void success_epilogue(platform::Console& handle, int level, int coins = 10);

// The end screen of a failure: narration, a line end, the prompt, a wait.
// In both end screens an empty prompt prints neither the line end nor a
// prompt line: the narration is followed by the wait alone.
void end_screen(platform::Console& handle, std::string_view narration, std::string_view prompt);
// The end screen of a success, with the epilogue between narration and prompt.
void success_screen(platform::Console& handle, int level, std::string_view narration, std::string_view prompt,
                    int coins = 10);

}  // namespace liguang
