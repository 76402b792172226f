// 第七关:千万别手欠2(boss!) The boss level, the last of chapter 1, played
// only with the energy gun. The maze lies in the dark: the player sees a
// small square around the elevator shaft, wider with the flashlight. A
// monster hunts two cells a key press; three bullets and one yellow bullet
// lie about. The boss sleeps near the bottom right and wakes when the player
// comes within three rows or three columns of it; then the whole maze shows
// and a wall of spikes sweeps in from the left, a column a key press. Three
// rules stand above the map, and they must be broken the right way: the
// yellow bullet turns the ammunition negative, so that the one hit the boss
// allows runs the count over into the largest number there is.
#include "levels/levels.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "levels/frame.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"

namespace liguang {
namespace {

constexpr int rows = 25;
constexpr int cols = 30;
// The elevator shaft is the top left corner: the player arrives at (1,1)
// under its closed door.
// clang-format off
constexpr int map[rows * cols] = {
     3,  9,  3,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
     3,  0,  3,  0,  0,  0,  1,  0,  0,  0,  1,  0,  0,  0,  1,  0,  0,  0,  1,  0,  0,  0,  1,  0,  0,  0,  1,  0,  1,  1,
     3,  0,  3,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  1,
     3,  0,  3,  0,  1,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  1,  0,  1,  0,  0,  1,
     1,  0,  0,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  1,  0,  1,
     1,  4,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  1,
     1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  1,  1,  1,  0,  1,
     1,  0,  0,  0,  0,  5,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  1,
     1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,
     1,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  1,  0,  0,  1,
     1,  0,  1,  1,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  1,
     1,  0,  1,  0,  0,  0,  0,  0,  0,  5,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  1,  0,  1,  1,
     1,  0,  1,  0,  1,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  1,
     1,  0,  1,  5,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  6,  0,  1,  1,  1,  0,  1,  0,  1,  0,  1,  1,
     1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  0,  1,  0,  1,  1,
     1,  0,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  1,  1,  1,  1,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  1,
     1,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  1,
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
};
// clang-format on

constexpr int floor_tile = 0;
constexpr int flashlight = 4;
constexpr int bullet = 5;
constexpr int yellow_bullet = 6;
constexpr int spike = -1;  // left by the spike front

// clang-format off
const TileTable tiles = {
    {floor_tile, {"  ", no_colour}},
    {1, {"墙", bright_green}},
    {3, {"墙", bright_blue}},  // the shaft
    {flashlight, {"电", bright_red}},
    {bullet, {"弹", blue}},
    {yellow_bullet, {"弹", dark_yellow}},
    {9, {"门", bright_blue}},  // the closed elevator door
    {spike, {"刺", grey}},
};
// clang-format on

bool blocks(int code, int) { return code == 1 || code == 3 || code == 9; }

constexpr Bounds bounds{24, 29};
constexpr Pos start{1, 1};

// The boss, the monster and the counters run on 64 bits: the monster is sent
// far beyond the map, and the ammunition runs over into the largest number.
using Count = std::int64_t;
constexpr Count unbounded = std::numeric_limits<Count>::max();
constexpr Count yellow_ammunition = -2147483646;
constexpr Count overflowing = -2147483647;  // the yellow count after one shot

struct Spot {
    Count row, col;
};
bool on(Spot figure, Pos cell) { return figure.row == cell.row && figure.col == cell.col; }

enum Phase : Count { asleep = 0, awake = 1, rule_three_broken = 2 };

constexpr const char* story =
    "你乘坐电梯来到了下一个矩阵 这个矩阵比其他的都大了很多,明显不对劲! 你拿起随身携带的装备 "
    "看来,今天肯定要打一场硬仗了...... 温馨提示:此关为boss关,会融合前面所有关卡的特性,请做好准备";

struct Play {
    Console& handle;
    Grid grid{rows, cols, map};
    Pos player = start;
    Count radius = 2;
    Spot boss{20, 24};
    Spot monster{7, 13};
    Count phase = asleep;
    Count ammunition = 0;
    Count spike_front = -1;  // the last swept column
    Count hits = 0;
};

// Without the gun the boss cannot be fought at all.
void no_gun_notice(Console& handle)
{
    logo(handle);
    line(handle, grey, "温馨提示:");
    line(handle, bright_red, "通过此关需要商品[能量弹枪],请先前往商店购买");
    line(handle, bright_magenta, "作者的提醒:这关都叫做boss关了,你以为你赤手空拳可以打败boss吗?上一边去!");
    colorclear(handle);
    wait(handle, 2);
}

void header(const Play& p)
{
    Console& handle = p.handle;
    line(handle, bright_magenta, "剩余弹药:" + std::to_string(p.ammunition));
    line(handle, bright_green, "规则1:不要捡黄色的子弹!");
    if (p.ammunition < 0)
        line(handle, bright_cyan, "原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)");
    else
        line(handle, bright_green, "规则2:触发boss前,不要试图使用任何武器!");
    if (p.phase == awake) line(handle, bright_green, "规则3:不要攻击boss!");
    if (p.phase == rule_three_broken) line(handle, bright_red, "规则3:不要攻击boss!");
}

// Drawing a swept cell is what turns it into a spike, so a cell under a
// figure or out of sight is spared for that pass.
void draw_map(Play& p)
{
    draw_rows(p.handle, p.grid, [&](int row, int col) {
        const Pos cell{row, col};
        if (cell == p.player) {
            draw_player(p.handle);
        } else if (!in_view(p.player.row, p.player.col, row, col, p.radius)) {
            draw_unseen(p.handle);
        } else if (on(p.boss, cell)) {
            color(p.handle, red);
            put(p.handle, "怪");
        } else if (on(p.monster, cell)) {
            color(p.handle, white);
            put(p.handle, "怪");
        } else if (col <= p.spike_front) {
            p.grid[cell] = spike;
            draw_tile(p.handle, tiles, spike);
        } else {
            draw_tile(p.handle, tiles, p.grid[cell]);
        }
    });
}

bool firing(Console& handle) { return GUN_A(handle) || GUN_W(handle) || GUN_D(handle) || GUN_S(handle); }

// Rule 2: a fire chord still held after the drawing, while the boss sleeps.
void gun_bursts(Play& p)
{
    wait(p.handle, 2);
    cls(p.handle);
    print("你试图违反规则2使用自己的[能量手枪],结果它炸膛了 你被炸回了重生点", p.handle);
    line(p.handle);
    line(p.handle, "按任意键继续游戏");
    p.player = start;
    pause(p.handle);
}

void overflow_ending(Console& handle)
{
    print(
        "正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大 "
        "你用尽全力干掉了这个boss,身后的尖刺也追了上来 你赶紧跑进了门里,你掉入了一个大管道内 "
        "这又是哪里?应该怎样才能逃出去呢? 敬请期待:[第二章节:管道追踪]",
        handle);
    color(handle, yellow);
    line(handle, "恭喜通关砾光迷阵记v1.0.0所有关卡\n更多关卡正在赶来,敬请期待!\n");
    colorclear(handle);
    line(handle, "按下任意键返回首页");
    success_epilogue(handle, 7, 20);
    pause(handle);
}

// The monster closes in on the player's row first, then along it.
void monster_step(Play& p)
{
    Spot& m = p.monster;
    if (p.player.row < m.row)
        m.row -= 2;
    else if (p.player.row > m.row)
        m.row += 2;
    else if (p.player.col < m.col)
        m.col -= 2;
    else
        m.col += 2;
}

Count distance(Count a, Count b) { return a > b ? a - b : b - a; }

void wake_up(Play& p)
{
    if (distance(p.player.row, p.boss.row) > 3 && distance(p.player.col, p.boss.col) > 3) return;
    p.phase = awake;
    p.radius = 100;
    if (difficulty == 1 || difficulty == 2) p.monster = {-2147483647, 2147483647};
}

// A shot hits the boss one or two cells away in the chord's direction;
// walls do not matter, nor does the ammunition.
bool hit(const Play& p)
{
    const Count rows_apart = p.boss.row - p.player.row;
    const Count cols_apart = p.boss.col - p.player.col;
    if (rows_apart == 0 && cols_apart >= 1 && cols_apart <= 2 && GUN_D(p.handle)) return true;
    if (rows_apart == 0 && cols_apart >= -2 && cols_apart <= -1 && GUN_A(p.handle)) return true;
    if (cols_apart == 0 && rows_apart >= 1 && rows_apart <= 2 && GUN_S(p.handle)) return true;
    return cols_apart == 0 && rows_apart >= -2 && rows_apart <= -1 && GUN_W(p.handle);
}

// The one hit the boss allows: with the yellow count it runs over into the
// largest number; with any other it breaks rule 3.
void first_hit(Play& p)
{
    if (p.ammunition == overflowing) {
        p.ammunition = unbounded;
        return;
    }
    p.boss = {1, 1};
    p.grid(22, 22) = p.grid(22, 23) = p.grid(22, 24) = p.grid(23, 24) = 1;
    p.phase = rule_three_broken;
    p.player = {23, 23};
}

void caught(Play& p)
{
    if (p.spike_front == -1) {
        p.player = {3, 1};
        p.monster = {24, 13};
    }
    color(p.handle, red);
    line(p.handle);
    line(p.handle, "你被怪物抓住了");
    wait(p.handle, 2);
}

}  // namespace

void case7(Console& handle)
{
    cls(handle);
    if (shop[0] == 0) return no_gun_notice(handle);
    opening_story(handle, 7, story, "\n按任意键开始挑战!");
    Play p{handle};
    for (;;) {
        cls(handle);
        if (p.grid[p.player] == yellow_bullet) p.ammunition = yellow_ammunition;
        header(p);
        draw_map(p);
        if (p.phase == asleep && firing(handle)) {
            gun_bursts(p);
            continue;
        }
        if (p.ammunition == unbounded) {
            wait(handle, 2);
            cls(handle);
            return overflow_ending(handle);
        }
        if (p.phase == rule_three_broken) {
            wait(handle, 2);
            return end_screen(handle, "规则突然变了一个颜色,你被boss一巴掌轰飞了出去 boss趁机瞬移到了地图外面 过关失败",
                              "按任意键返回首页");
        }
        pause(handle);
        if (exit(handle)) return;
        step(handle, p.grid, p.player, bounds, blocks);
        if (p.grid[p.player] == flashlight) {
            p.grid[p.player] = floor_tile;
            p.radius = std::max<Count>(p.radius, 3);
            continue;
        }
        if (p.grid[p.player] == bullet) {
            p.grid[p.player] = floor_tile;
            ++p.ammunition;
        }
        if (p.phase != asleep) ++p.spike_front;
        monster_step(p);
        wake_up(p);
        if (hit(p)) {
            ++p.hits;
            --p.ammunition;
            if (p.hits == 1) first_hit(p);
        }
        if (p.grid[p.player] == spike)
            return end_screen(handle, "你被boss召唤的尖刺扎到了 过关失败", "按任意键继续游戏");
        if (on(p.monster, p.player)) caught(p);
    }
}

}  // namespace liguang
