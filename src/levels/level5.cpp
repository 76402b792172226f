// 第五关:天黑请闭眼. A maze in the dark: the player sees only a small square
// around the avatar. The flashlight widens it and brings out the key, the key
// opens the way to the door in the far corner. A monster waits in the middle;
// once the player comes down its column it digs its way after the player, two
// cells per key press. With the energy gun from the shop it can be blown up,
// and the whole matrix with it.
#include <string>

#include "levels/frame.h"
#include "levels/levels.h"
#include "progress/save_code.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"

namespace liguang {
namespace {

constexpr int rows = 10;
constexpr int cols = 30;

// clang-format off
constexpr int maze[rows * cols] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 2, 1,
    1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1,
    1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1,
    1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1,
    1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1,
    1, 6, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1,
    1, 3, 0, 0, 0, 1, 1, 0, 0, 0, 5, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

enum Code { floor_tile = 0, wall = 1, door = 2, flashlight = 3, key_tile = 4, monster = 5, fake_wall = 6, light = 7 };

// clang-format off
const TileTable tiles = {
    {floor_tile, {"  ", no_colour}},
    {wall, {"墙", bright_green}},
    {door, {"门", bright_blue}},
    {flashlight, {"电", bright_red}},
    {key_tile, {"钥", dark_yellow}},
    {monster, {"怪", white}},
    {fake_wall, {"墙", bright_green}},
    {light, {"光", bright_cyan}},
};
// clang-format on

constexpr Bounds bounds = {rows - 1, cols - 1};
constexpr Pos start = {1, 1};
constexpr Pos monster_start = {8, 10};
constexpr Pos flashlight_cell = {8, 1};
constexpr Pos key_cell = {1, 10};       // where the flashlight shows the key
constexpr Pos hard_key_cell = {5, 10};  // in the monster's column
constexpr Pos under_door = {2, 28};
constexpr Pos row8_guard = {8, 3};  // on normal, standing here walls off the row-8 way back
constexpr Pos row8_gap = {8, 2};
constexpr int trigger_column = 10;
constexpr int trigger_row = 5;

const char* const story =
    "你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
    "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...";

enum class Hunt { waiting, chasing };
enum class Shot { none, fired, exploding };

struct Dark {
    Console& handle;
    Grid grid{rows, cols, maze};
    Pos player = start;
    int radius = 1;
    bool flashlight_held = false;
    bool key_held = false;
    Pos monster_at = monster_start;
    Hunt hunt = Hunt::waiting;
    Shot shot = Shot::none;
};

enum class End { left, exploded, caught, door };

Dark enter(Console& handle)
{
    Dark dark{handle};
    if (difficulty == 3) {
        dark.grid[flashlight_cell] = floor_tile;
        dark.grid[hard_key_cell] = key_tile;
    }
    return dark;
}

void header(Dark& dark)
{
    Console& handle = dark.handle;
    if (dark.hunt == Hunt::chasing) {
        dark.radius = 5;
        line(handle, bright_magenta, "你发现了一只怪物,怪物也发现了你...");
    } else if (dark.flashlight_held && !dark.key_held) {
        dark.radius = 3;
        line(handle, bright_magenta, "你拾取了道具:手电筒x1,你可以看到更大范围内的物品了...");
    } else if (dark.key_held) {
        line(handle, dark_yellow, "你拾取了道具:钥匙x1\n快去寻找通关的大门吧!");
    }
    if (shop[0] == 1) line(handle, bright_cyan, "看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!");
}

// The pass after a shot lights up the eight cells around the monster.
void light_up(Dark& dark)
{
    dark.shot = Shot::exploding;
    for (int row = dark.monster_at.row - 1; row <= dark.monster_at.row + 1; ++row)
        for (int col = dark.monster_at.col - 1; col <= dark.monster_at.col + 1; ++col)
            if (dark.grid.inside(row, col) && Pos{row, col} != dark.monster_at) dark.grid(row, col) = light;
}

void draw(const Dark& dark)
{
    draw_rows(dark.handle, dark.grid, [&](int row, int col) {
        if (!in_view(dark.player.row, dark.player.col, row, col, dark.radius))
            draw_unseen(dark.handle);
        else if (Pos{row, col} == dark.player)
            draw_player(dark.handle);
        else
            draw_tile(dark.handle, tiles, dark.grid(row, col));
    });
}

// The gun reaches one or two cells, through walls.
bool within_reach(int from, int to) { return to - from >= 1 && to - from <= 2; }

bool shot_hits(const Dark& dark)
{
    const Pos me = dark.player;
    const Pos it = dark.monster_at;
    return (it.row == me.row && within_reach(me.col, it.col) && GUN_D(dark.handle)) ||
           (it.row == me.row && within_reach(it.col, me.col) && GUN_A(dark.handle)) ||
           (it.col == me.col && within_reach(me.row, it.row) && GUN_S(dark.handle)) ||
           (it.col == me.col && within_reach(it.row, me.row) && GUN_W(dark.handle));
}

void pick_up(Dark& dark)
{
    int& here = dark.grid[dark.player];
    if (here == flashlight) {
        here = floor_tile;
        dark.flashlight_held = true;
        dark.grid[key_cell] = key_tile;
    }
    if (here == key_tile) {
        here = floor_tile;
        dark.key_held = true;
        dark.grid[under_door] = floor_tile;
    }
}

// Two cells towards the player, digging: the cells it leaves and passes over
// become floor, the cell it lands on becomes the monster, whatever they held.
// It never steps past the edge of the matrix; it stays where it is instead.
// True when it has landed on the player.
bool monster_step(Dark& dark)
{
    Grid& grid = dark.grid;
    Pos& it = dark.monster_at;
    const Pos me = dark.player;
    Pos way = {0, 1};
    if (me.row < it.row)
        way = {-1, 0};
    else if (me.row > it.row)
        way = {1, 0};
    else if (me.col < it.col)
        way = {0, -1};
    const Pos over = {it.row + way.row, it.col + way.col};
    const Pos to = {it.row + 2 * way.row, it.col + 2 * way.col};
    grid[it] = floor_tile;
    if (grid.inside(to.row, to.col)) {
        grid[over] = floor_tile;
        it = to;
    }
    grid[it] = monster;
    return grid[me] == monster;
}

End play(Dark& dark)
{
    Console& handle = dark.handle;
    for (;;) {
        cls(handle);
        header(dark);
        if (dark.shot == Shot::fired) light_up(dark);
        draw(dark);
        pause(handle);
        step(handle, dark.grid, dark.player, bounds);
        if (dark.shot == Shot::exploding) {
            wait(handle, 1);
            return End::exploded;
        }
        if (shop[0] == 1 && shot_hits(dark)) dark.shot = Shot::fired;
        if (exit(handle)) return End::left;
        pick_up(dark);
        if (difficulty == 2 && dark.player == row8_guard) dark.grid[row8_gap] = wall;
        if (dark.hunt == Hunt::chasing && dark.shot == Shot::none && monster_step(dark)) return End::caught;
        if (dark.player.row >= trigger_row && dark.player.col == trigger_column && dark.hunt == Hunt::waiting)
            dark.hunt = Hunt::chasing;
        if (dark.grid[dark.player] == door) return End::door;
    }
}

void explosion(Console& handle)
{
    cls(handle);
    color(handle, bright_cyan);
    std::string blast;
    for (int col = 0; col < cols; ++col) blast += "炸";
    for (int row = 0; row < rows; ++row) line(handle, blast);
    wait(handle, 1);
    cls(handle);
    print(
        "你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞 恭喜该名二周目玩家获得成就:['钞'能力的力量!] "
        "已对玩家发送金币奖励",
        handle);
    get_coin(handle, 10);
    ac[2] = 1;
    pause(handle);
}

// Through the door; escaping the chasing monster earns 极限拉扯I.
void way_out(const Dark& dark)
{
    Console& handle = dark.handle;
    cls(handle);
    if (dark.hunt == Hunt::chasing) ac[1] = 1;
    print(
        "在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 "
        "你赶紧大步迈了出去...",
        handle);
    success_epilogue(handle, 5);
    pause(handle);
}

}  // namespace

void case5(Console& handle)
{
    cls(handle);
    opening_story(handle, 5, story, "\n按任意键继续游戏");
    cls(handle);
    Dark dark = enter(handle);
    switch (play(dark)) {
    case End::left: return;
    case End::exploded: return explosion(handle);
    case End::caught: return end_screen(handle, "你被怪物抓住了 过关失败", "按下任意键返回首页");
    case End::door: return way_out(dark);
    }
}

}  // namespace liguang
