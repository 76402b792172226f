// 第六关:防不胜防! The spike maze. The player crosses from the top left to
// the elevator door at the bottom right. Spikes come from nowhere: in the top
// corridor on every difficulty and, on normal and hard, behind a monster that
// jumps two cells at a time towards the player and leaves spikes where it
// lands (normal) or around itself (hard). A player on a spike starts again
// at the top left; the spikes and the monster stay. Some walls are not walls,
// a hidden gap in the top wall leads to a shortcut door on normal and hard,
// and a stretch of row 7 throws the player back. The elevator door plays a
// short ride down and clears the level.
#include "levels/levels.h"

#include "levels/frame.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang {
namespace {

constexpr int rows = 15;
constexpr int cols = 15;
// Rows 0 to 9 are the maze; below them the elevator shaft (columns 11 to 13)
// that only the ride uses.
// clang-format off
constexpr int map[rows * cols] = {
    1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1,
    1, 4, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1,
    1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1,
    1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1,
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1,
    1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1,
    1, 0, 0, 9, 0, 9, 0, 9, 9, 0, 0, 0, 0, 0, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 3, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

constexpr int floor_tile = 0;
constexpr int wall = 1;
constexpr int door = 2;
constexpr int lift_wall = 3;  // blocks only the way down
constexpr int spike = 6;

// clang-format off
const TileTable tiles = {
    {floor_tile, {"  ", no_colour}},
    {wall, {"墙", bright_green}},
    {door, {"门", bright_blue}},
    {lift_wall, {"墙", bright_blue}},
    {4, {"墙", green}},         // a fake wall a shade darker than a wall
    {spike, {"刺", grey}},
    {9, {"墙", bright_green}},  // a fake wall just like a wall
};
// clang-format on

// The ride shows neither spikes nor the fake walls of row 8.
// clang-format off
const TileTable ride_tiles = {
    {floor_tile, {"  ", no_colour}},
    {wall, {"墙", bright_green}},
    {door, {"门", bright_blue}},
    {lift_wall, {"墙", bright_blue}},
    {4, {"墙", green}},
    {spike, {"  ", no_colour}},
    {9, {"  ", no_colour}},
};
// clang-format on

constexpr Bounds bounds{9, 14};
constexpr Pos start{1, 1};
constexpr Pos monster_start{6, 9};
constexpr Pos hidden_gap{1, 5};      // W from here climbs into the top wall
constexpr Pos shortcut_exit{6, 11};  // where the shortcut door leads
constexpr Pos reroute_cell{6, 13};   // easy: the way down on the right closes
constexpr Pos corridor_trap{1, 6};

constexpr const char* story =
    "你从黑暗里冲了出来,来到了另一个矩阵里 你发现矩阵对面有一个电梯,你想赶紧跑过去 "
    "不知为什么,你有一种不好的预感...";

struct Play {
    Console& handle;
    Grid grid{rows, cols, map};
    Pos player = start;
    Pos monster = monster_start;
};

bool monster_hunts() { return difficulty == 2 || difficulty == 3; }

void draw(const Play& p)
{
    cls(p.handle);
    draw_rows(p.handle, p.grid, [&](int row, int col) {
        const Pos cell{row, col};
        if (monster_hunts() && cell == p.monster) {
            color(p.handle, bright_red);
            put(p.handle, "怪");
        } else if (p.grid[cell] == spike) {
            draw_tile(p.handle, tiles, spike);
        } else if (cell == p.player) {
            draw_player(p.handle);
        } else {
            draw_tile(p.handle, tiles, p.grid[cell]);
        }
    });
}

// Only a wall stops D, A and W; the elevator walls stop S as well.
bool blocks(int code, int key_code) { return code == wall || (key_code == 'S' && code == lift_wall); }

void move(Play& p)
{
    constexpr int key_codes[] = {'D', 'A', 'S'};
    for (int key_code : key_codes) step_one(p.handle, p.grid, p.player, bounds, key_code, blocks);
    if (key(p.handle, 'W') && p.player == hidden_gap && monster_hunts())
        --p.player.row;
    else
        step_one(p.handle, p.grid, p.player, bounds, 'W', blocks);
}

void easy_reroute(Play& p)
{
    if (difficulty != 1 || p.player != reroute_cell) return;
    p.grid(7, 13) = wall;
    p.grid(8, 7) = p.grid(8, 8) = floor_tile;
}

void row_seven_trap(Play& p)
{
    if (p.player.row != 7 || p.player.col < 5 || p.player.col > 7) return;
    p.player.row = 6;
    p.grid(6, 5) = floor_tile;
    p.grid(7, 5) = p.grid(7, 6) = p.grid(7, 7) = wall;
}

void set_spike(Grid& grid, int row, int col)
{
    if (grid.inside(row, col)) grid(row, col) = spike;
}

// The monster jumps diagonally towards the player; level with the player on
// an axis it jumps past. It may land outside the grid.
void monster_step(Play& p)
{
    if (!monster_hunts()) {
        p.monster = {0, 0};
        return;
    }
    Pos& m = p.monster;
    m.row += p.player.row >= m.row ? 2 : -2;
    m.col += p.player.col >= m.col ? 2 : -2;
    if (difficulty == 2) {
        set_spike(p.grid, m.row, m.col);
    } else {
        set_spike(p.grid, m.row + 1, m.col);
        set_spike(p.grid, m.row, m.col + 1);
        set_spike(p.grid, m.row - 1, m.col);
        set_spike(p.grid, m.row, m.col - 1);
    }
}

void corridor_spike(Play& p)
{
    if (p.player == corridor_trap) p.grid[corridor_trap] = spike;
}

// One frame of the ride: the cells that change, then the picture for a second.
struct RideCell {
    int row, col, code;
};

void ride_frame(Play& p, int player_row, std::initializer_list<RideCell> changes)
{
    cls(p.handle);
    p.player = {player_row, 12};
    for (const RideCell& c : changes) p.grid(c.row, c.col) = c.code;
    draw_grid(p.handle, p.grid, ride_tiles, p.player);
    wait(p.handle, 1);
}

// The door closes behind the player and the cabin sinks a row a second.
void elevator_ride(Play& p)
{
    // clang-format off
    ride_frame(p, 11, {{9, 11, wall}, {9, 12, wall}, {9, 13, wall},
                       {10, 11, lift_wall}, {10, 12, door}, {10, 13, lift_wall},
                       {12, 12, floor_tile},
                       {13, 11, lift_wall}, {13, 12, lift_wall}, {13, 13, lift_wall}});
    ride_frame(p, 12, {{10, 11, floor_tile}, {10, 12, floor_tile}, {10, 13, floor_tile},
                       {11, 11, lift_wall}, {11, 12, door}, {11, 13, lift_wall},
                       {12, 12, floor_tile}, {13, 12, floor_tile}});
    ride_frame(p, 13, {{11, 11, floor_tile}, {11, 12, floor_tile}, {11, 13, floor_tile},
                       {12, 12, door}});
    // clang-format on
    success_epilogue(p.handle, 6);
    pause(p.handle);
}

// A player on a spike starts again at the top left; the map and the monster
// stay as they are.
void spiked(Play& p)
{
    color(p.handle, bright_magenta);
    line(p.handle);
    line(p.handle, "你被突然出现的尖刺扎成了刺猬");
    p.player = start;
    pause(p.handle);
}

}  // namespace

void case6(Console& handle)
{
    cls(handle);
    opening_story(handle, 6, story, "\n按任意键继续游戏");
    Play p{handle};
    for (;;) {
        draw(p);
        if (p.grid[p.player] == spike) {
            spiked(p);
            // Even with the start cell spiked the level can be left.
            if (exit(handle)) return;
            continue;
        }
        pause(handle);
        if (exit(handle)) return;
        move(p);
        easy_reroute(p);
        row_seven_trap(p);
        monster_step(p);
        corridor_spike(p);
        if (p.grid[p.player] == door) {
            if (p.player.row != 0) return elevator_ride(p);
            p.player = shortcut_exit;
        }
    }
}

}  // namespace liguang
