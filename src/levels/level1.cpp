// 第一关:初探矩阵. The door in the bottom left corner will not open at the
// first visit: a key appears in the far corner and runs away, twice, when the
// player reaches it. The trick is not to obey. On easy the door takes pity on
// a player who comes back without catching the key; on normal and hard it
// throws the player back a few cells, and only walking straight back to it
// and kicking it open wins. Catching the key, or chasing it on normal and
// hard, ends in failure.
#include "levels/levels.h"

#include "levels/frame.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang {
namespace {

constexpr int rows = 10;
constexpr int cols = 10;
// clang-format off
constexpr int map[rows * cols] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 1, 1, 1, 1, 1, 1, 0, 1,
    1, 0, 1, 1, 1, 1, 1, 1, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 1, 0, 1,
    1, 1, 1, 1, 1, 1, 0, 0, 0, 1,
    1, 0, 0, 0, 0, 0, 1, 1, 0, 1,
    1, 1, 1, 1, 1, 0, 0, 0, 0, 1,
    1, 2, 0, 0, 0, 0, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

constexpr int floor_tile = 0;
constexpr int key_tile = 3;  // placed and moved by the events, never in the map

// clang-format off
const TileTable tiles = {
    {floor_tile, {"  ", no_colour}},
    {1, {"墙", bright_green}},
    {2, {"门", bright_blue}},
    {key_tile, {"钥", yellow}},
};
// clang-format on

constexpr Bounds bounds{8, 8};
constexpr Pos start{1, 1};
constexpr Pos door{8, 1};
constexpr Pos thrown_to{7, 5};
constexpr Pos far_corner{1, 8};  // where the key first waits
constexpr Pos dead_end{6, 1};    // where it flees first
constexpr Pos by_start{1, 2};    // where it flees next

constexpr const char* story =
    "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
    "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
    "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
    "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ";

// The throw-back of normal and hard: not yet, the door waiting to be kicked,
// or the player gone after the key (into row 6 or column 6).
enum class ThrowBack { none, waiting, left };

struct Play {
    Console& handle;
    Grid grid{rows, cols, map};
    Pos player = start;
    bool door_seen = false;
    bool key_fled = false;
    bool key_chased = false;
    ThrowBack throw_back = ThrowBack::none;
};

struct Header {
    bool door_seen, key_fled, key_chased;
    const char* text;
};
const Header headers[] = {
    {false, false, false, "尝试着使用W,A,S,D控制角色进入大门吧!"},
    {true, false, false, "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!"},
    {true, true, false, "钥匙:我先溜了,再见~~~"},
    {true, true, true, "钥匙:还想抓住我?没门!!!!!"},
    {true, false, true, "你把钥匙成功制服了,快去开门吧!\n钥匙:嘤嘤嘤,为我花生~"},
};

const char* header_of(const Play& play)
{
    for (const Header& h : headers)
        if (h.door_seen == play.door_seen && h.key_fled == play.key_fled && h.key_chased == play.key_chased)
            return h.text;
    return "";
}

void draw(const Play& play)
{
    cls(play.handle);
    line(play.handle, bright_magenta, header_of(play));
    line(play.handle);
    draw_grid(play.handle, play.grid, tiles, play.player);
}

bool door_throws_back() { return difficulty == 2 || difficulty == 3; }

enum class Ending { none, door_kicked, door_pities, door_angry, key_was_brother };

// The door will not open at the first visit and a key appears in the far
// corner; on normal and hard the door also throws the player back.
void door_first_visit(Play& p)
{
    if (p.door_seen || p.key_fled || p.key_chased || p.player != door) return;
    p.door_seen = true;
    if (door_throws_back()) {
        p.throw_back = ThrowBack::waiting;
        p.player = thrown_to;
    }
    p.grid[far_corner] = key_tile;
}

// Thrown back, the player can still walk (7,5) and row 8; a step into row 6
// or column 6 means going after the key, and the door stops waiting.
void leave_throw_back(Play& p)
{
    if (p.throw_back == ThrowBack::waiting && (p.player.row == 6 || p.player.col == 6)) p.throw_back = ThrowBack::left;
}

// Straight back from the throw-back to the door: kick it open.
bool door_kicked(const Play& p)
{
    return p.door_seen && !p.key_fled && !p.key_chased && p.player == door && door_throws_back() &&
           p.throw_back == ThrowBack::waiting;
}

// Reached in the far corner, the key runs to the dead end of row 6.
void key_flees(Play& p)
{
    if (!p.door_seen || p.key_fled || p.key_chased || p.player != far_corner) return;
    p.key_fled = true;
    p.grid[far_corner] = floor_tile;
    p.grid[dead_end] = key_tile;
}

// Reached in the dead end, it runs next to the start.
void key_flees_again(Play& p)
{
    if (!p.door_seen || !p.key_fled || p.key_chased || p.player != dead_end) return;
    p.key_chased = true;
    p.grid[dead_end] = floor_tile;
    p.grid[by_start] = key_tile;
}

// Reached there, it gives up and is taken off the map.
void key_caught(Play& p)
{
    if (!p.door_seen || !p.key_fled || !p.key_chased || p.player != by_start) return;
    p.key_fled = false;
    p.grid[by_start] = floor_tile;
}

// The door after the chase: with the key still running, only easy takes
// pity; with the key caught, the door never forgives.
Ending door_after_chase(const Play& p)
{
    if (!p.door_seen || !p.key_chased || p.player != door) return Ending::none;
    if (p.key_fled) return difficulty == 1 ? Ending::door_pities : Ending::door_angry;
    return Ending::key_was_brother;
}

// The events of the cell the player now stands on, in the order they are
// tested; each sees what the ones before it left.
Ending events(Play& p)
{
    door_first_visit(p);
    leave_throw_back(p);
    if (door_kicked(p)) return Ending::door_kicked;
    key_flees(p);
    key_flees_again(p);
    key_caught(p);
    return door_after_chase(p);
}

void success(Console& handle, const char* narration) { success_screen(handle, 1, narration, ""); }

void failure(Console& handle, const char* narration) { end_screen(handle, narration, "按任意键返回首页"); }

void play_ending(Console& handle, Ending ending)
{
    switch (ending) {
    case Ending::door_pities:
        success(handle,
                "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
                "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
                "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 "
                "恭喜解锁第二关:千万别手欠!");
        break;
    case Ending::door_kicked:
        success(handle,
                "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
                "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
                "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
                "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 "
                "恭喜解锁第二关:千万别手欠!");
        break;
    case Ending::door_angry:
        failure(handle, "你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败");
        break;
    case Ending::key_was_brother:
        failure(handle,
                "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
                "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 "
                "通关失败");
        break;
    case Ending::none: break;
    }
}

}  // namespace

void case1(Console& handle)
{
    cls(handle);
    opening_story(handle, 1, story, "按任意键继续游戏");
    cls(handle);
    Play play{handle};
    for (;;) {
        draw(play);
        pause(handle);
        step(handle, play.grid, play.player, bounds);
        if (exit(handle)) return;
        Ending ending = events(play);
        if (ending != Ending::none) {
            play_ending(handle, ending);
            return;
        }
    }
}

}  // namespace liguang
