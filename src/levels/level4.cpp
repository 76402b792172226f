// 第四关:两面夹击. The player's own room, and two walls of spikes that close
// in from the top and the bottom by one row with every key press. The door is
// too far to reach in time; the TV tells the way out of each difficulty: the
// sum 1, 1, 3 stops the walls on easy, the complaint about it calls 铎叔 in
// on normal, to be removed with K, and on hard the spikes let the player
// through in the TV's column.
#include "levels/frame.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"

namespace liguang {
namespace {

constexpr int rows = 15;
constexpr int cols = 15;

// clang-format off
constexpr int room_map[rows * cols] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

enum Code { door = 2, tv = 3, duo = 9 };

// clang-format off
const TileTable tiles = {
    {0, {"  ", no_colour}},
    {1, {"墙", bright_magenta}},
    {door, {"门", bright_blue}},
    {tv, {"电", bright_green}},
    {duo, {"机", green}},
};
// clang-format on
// Every cell of a spike row, the player's cell included.
const Tile spike = {"刺", grey};

constexpr Pos start = {7, 9};
constexpr Pos duo_cell = {7, 10};  // beside the TV
constexpr int pass_column = 11;    // the TV's column

const char* const easy_story =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
const char* const story =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";

struct Room {
    Console& handle;
    Grid grid{rows, cols, room_map};
    Pos player = start;
    // Rows up to `top` and from `bottom` down are spikes.
    int top = difficulty == 2 ? 1 : 0;
    int bottom = difficulty == 2 ? 13 : 14;
    int sum = 0;  // the keys 1, 1, 3 typed so far on easy; at 3 the walls stop
    bool tv_found = false;
    bool tv_used = false;
    int phone = 0;  // 1 after the complaint, 2 once the player met 铎叔
    bool kill = false;

    bool spike_row(int row) const { return row <= top || row >= bottom; }
    bool on_limit() const { return player.row == top || player.row == bottom; }
};

enum class End { none, spiked, escaped };

void header(Room& room)
{
    Console& handle = room.handle;
    if (room.phone == 1) {
        line(handle, bright_green, "听了铎叔的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉");
    } else if (room.phone == 2) {
        line(handle, bright_green, "你掏出手机,却发现电视里的铎叔凭空出现了!");
    } else if (room.sum == 3 && !room.on_limit()) {
        line(handle, bright_green, "慢慢靠近的墙壁似乎停下了......");
    } else if (!room.tv_found) {
        line(handle);
    } else if (room.tv_used) {
        line(handle, bright_green, "电视里正在播放一段知名哲学家铎叔的名言:一加一等于三\n(提示:得数是一条关键线索)");
        if (ac[0] == 0) line(handle, "恭喜解锁成就:[数学天才!]");
        ac[0] = 1;
    } else {
        line(handle, bright_green, "你发现了一台电视,按E键和电视交互");
    }
}

void draw(const Room& room)
{
    draw_rows(room.handle, room.grid, [&](int row, int col) {
        if (room.spike_row(row)) {
            color(room.handle, spike.attr);
            put(room.handle, spike.glyph);
        } else if (Pos{row, col} == room.player) {
            draw_player(room.handle);
        } else {
            draw_tile(room.handle, tiles, room.grid(row, col));
        }
    });
}

// Tested on the picture just drawn, before the wait: on hard the spikes let
// the player through in the TV's column and nowhere else.
End spike_test(const Room& room)
{
    if (!room.spike_row(room.player.row)) return End::none;
    if (difficulty == 3 && room.player.col == pass_column) return End::escaped;
    return End::spiked;
}

// The room has no wall test: the spikes end a play before the player can
// reach the border rows, and the columns stay within 1 to 13.
void walk(Room& room)
{
    const Bounds bounds = {rows - 1, cols - 2};
    const Blocks nothing = [](int, int) { return false; };
    constexpr int key_codes[] = {'A', 'D', 'W', 'S'};
    for (int key_code : key_codes) step_one(room.handle, room.grid, room.player, bounds, key_code, nothing);
}

End events(Room& room)
{
    Console& handle = room.handle;
    Grid& grid = room.grid;
    if (key(handle, '1') && room.sum <= 1 && difficulty == 1) ++room.sum;
    if (key(handle, '3') && room.sum == 2 && difficulty == 1) ++room.sum;
    if (key(handle, '2') && room.tv_used && difficulty == 2) {
        room.phone = 1;
        grid[duo_cell] = duo;
    }
    if (grid[room.player] == duo) room.phone = 2;
    if (key(handle, 'K') && grid[room.player] == duo) {
        room.kill = true;
        return End::escaped;
    }
    if (grid[room.player] == tv) room.tv_found = true;
    if (key(handle, 'E') && room.tv_found) {
        cls(handle);
        room.tv_used = true;
    }
    if (grid[room.player] == door) return End::escaped;
    return End::none;
}

void close_walls(Room& room)
{
    if (room.sum > 2) return;
    ++room.top;
    --room.bottom;
}

void spiked(Console& handle)
{
    cls(handle);
    color(handle, yellow);
    put(handle, "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页");
    colorclear(handle);
    pause(handle);
}

const char* escape_narration(const Room& room)
{
    if (difficulty == 1 && !room.kill) return "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
    if (difficulty == 2)
        return "你开始和发表离谱言论的铎叔争论,但他坚持不听 你气愤地输入了/kill指令 "
               "趁着铎叔倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......";
    return "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......";
}

}  // namespace

void case4(Console& handle)
{
    cls(handle);
    opening_story(handle, 4, difficulty == 1 ? easy_story : story, "\n按任意键继续游戏");
    Room room{handle};
    End end = End::none;
    while (end == End::none) {
        cls(handle);
        header(room);
        draw(room);
        end = spike_test(room);
        if (end != End::none) break;
        pause(handle);
        walk(room);
        if (exit(handle)) return;
        end = events(room);
        if (end == End::none) close_walls(room);
    }
    if (end == End::spiked)
        spiked(handle);
    else
        success_screen(handle, 4, escape_narration(room), "按任意键返回首页");
}

}  // namespace liguang
