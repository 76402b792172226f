// 第二关:千万别手欠! A maze of rules. The header names a rule the player
// must not break: first not to go left, then not to go right, then not to
// enter the door. The zigzag cannot be walked without going left, so the way
// on is a fake wall or hollow walls down column 1, then a typed command that
// puts the player before the door, where the last rule is broken or kept
// depending on the difficulty.
#include <string_view>

#include "levels/frame.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "text/services.h"

namespace liguang {
namespace {

constexpr int rows = 12;
constexpr int cols = 12;

// 3 is a fake wall, drawn with a look-alike character: the player never
// stands on it, the key that would enter it acts instead. 9 is a hollow wall,
// a darker wall that lets the player through.
// clang-format off
const int map[rows * cols] = {
    1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

// clang-format off
const TileTable tiles = {
    {0, {"  ", no_colour}},
    {1, {"墙", bright_green}},
    {2, {"门", bright_blue}},
    {3, {"樯", bright_green}},
    {9, {"墙", green}},
};
// clang-format on

constexpr Bounds bounds{10, 10};
constexpr Pos start{1, 1};
constexpr Pos corner{9, 1};  // the foot of column 1
constexpr Pos before_door{9, 10};
constexpr Pos door{10, 10};
constexpr int wall = 1;

constexpr std::string_view story =
    "你的头上出现了一个提示:千万别手欠! 你瞬间回想起在一款名为砾光迷阵记v2.5.0的游戏里的惨痛经历...... "
    "好在你积攒了足够的经验,继续努力吧!";
constexpr std::string_view keep_playing = "按任意键继续游戏";
constexpr std::string_view back_home = "按任意键回到首页";

constexpr std::string_view rules[] = {
    "任务1:不要向左走!",
    "任务2:不要向右走!(提示:和MC指令有关)",
    "任务3:不要进门!",
};

constexpr std::string_view bump =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
constexpr std::string_view phantom_block =
    "你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 你试图穿越方块,你成功了, "
    "你在地图的另一个地方出现......";
constexpr std::string_view paint =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 你的头上鼓起了一个大包,你仔细一看, "
    "发现这面墙上只是涂了一层荧光涂料......";
constexpr std::string_view anti_cheat =
    "你试图开指令过关,没想到作者开了防作弊系统 看来这个办法是行不通了,你只能另寻他路...... "
    "作者:哈哈,没想到吧!";
constexpr std::string_view tp_command =
    "因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 你输入了/tp指令来到了门前 "
    "但新的规则却给了你1000点暴击......";
constexpr std::string_view hollow_walls =
    "你发现了有几堵墙的颜色不正常! 你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
    "你成功了,你来到了地图的另一个地方......";
constexpr std::string_view kill_command =
    "你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 你赶紧在门前面设置了重生点,"
    "你被瞬间传送到门前 但新的规则却给了你1000点暴击......";

constexpr std::string_view spike_ending =
    "你试图打破规则向左走,你认为规则很菜, 却忘记了在砾光迷阵记v2.5.0里的惨痛经历 "
    "你被突然出现的尖刺扎成了刺猬 过关失败";
constexpr std::string_view spring_ending =
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败";
constexpr std::string_view door_failure =
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 你以葛洛不能理解的角度在矩阵中萨罗回旋 过关失败";
constexpr std::string_view door_success =
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以葛洛不能理解的角度在矩阵中萨罗回旋 你赶紧跑了出去 已解锁第三关:我的密码!";
constexpr std::string_view hole_ending = "你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!";

struct Play {
    Console& handle;
    Grid grid{rows, cols, map};
    Pos me = start;
    bool passed_rule1 = false;     // rule 2 is in force
    bool before_the_door = false;  // a command moved the player: rule 3 is in force
    int k = 0, i = 0, l = 0;       // letters of /kill typed so far, on hard

    int stage() const { return before_the_door ? 3 : passed_rule1 ? 2 : 1; }
};

Play enter(Console& handle)
{
    Play play{handle};
    if (difficulty == 1) {
        play.grid(2, 1) = wall;
        play.grid(6, 1) = wall;
    }
    if (difficulty == 3) play.grid(9, 11) = wall;
    return play;
}

// A narration in the middle of a play; the pass goes on after its key.
void narrate(Console& handle, std::string_view text) { end_screen(handle, text, keep_playing); }

void draw(const Play& play)
{
    cls(play.handle);
    const bool red_rule = play.stage() == 3 && difficulty == 3;
    line(play.handle, red_rule ? red : bright_magenta, rules[play.stage() - 1]);
    line(play.handle);
    draw_grid(play.handle, play.grid, tiles, play.me);
}

// D: a step right, except where rule 2 forbids it or the hole by the door
// waits. Returns true when the level is over.
bool press_d(Play& play)
{
    if (!key(play.handle, 'D')) return false;
    if (play.stage() == 3 && difficulty != 3 && play.me == before_door) {
        success_screen(play.handle, 2, hole_ending, "");
        return true;
    }
    if (play.stage() == 2) {
        end_screen(play.handle, spring_ending, back_home);
        return true;
    }
    step_one(play.handle, play.grid, play.me, bounds, 'D');
    return false;
}

// A: rule 1 forbids it; under rule 2 the player runs into the wall.
bool press_a(Play& play)
{
    if (!key(play.handle, 'A')) return false;
    switch (play.stage()) {
    case 1: end_screen(play.handle, spike_ending, back_home); return true;
    case 2: narrate(play.handle, bump); return false;
    default: step_one(play.handle, play.grid, play.me, bounds, 'A'); return false;
    }
}

// S: under rule 2 it never moves, and hurts where a wall is below.
void press_s(Play& play)
{
    if (!key(play.handle, 'S')) return;
    if (play.stage() != 2) {
        step_one(play.handle, play.grid, play.me, bounds, 'S');
        return;
    }
    const Pos below{play.me.row + 1, play.me.col};
    if (below.row > bounds.max_row || play.grid[below] == wall) narrate(play.handle, bump);
}

bool at_the_door(const Play& play)
{
    if (play.stage() != 3 || play.me != door) return false;
    if (difficulty != 3) {
        end_screen(play.handle, door_failure, back_home);
        return true;
    }
    end_screen(play.handle, door_success, "通关成功,按任意键回到首页");
    success_epilogue(play.handle, 2);
    pause(play.handle);
    return true;
}

// W: into the fake wall above the start, or a step up.
void press_w(Play& play)
{
    if (!key(play.handle, 'W')) return;
    if (play.me != start) {
        step_one(play.handle, play.grid, play.me, bounds, 'W');
        return;
    }
    if (difficulty != 1) {
        narrate(play.handle, paint);
        return;
    }
    play.passed_rule1 = true;
    play.me = corner;
    play.grid(8, 1) = wall;
    narrate(play.handle, phantom_block);
}

// T under rule 2: the /tp command, which the hard mode's anti-cheat refuses.
void press_t(Play& play)
{
    if (!key(play.handle, 'T') || play.stage() != 2) return;
    if (difficulty == 3) {
        narrate(play.handle, anti_cheat);
        return;
    }
    play.before_the_door = true;
    play.me.col = before_door.col;
    narrate(play.handle, tp_command);
}

void count_letters(Play& play)
{
    if (play.stage() != 2 || difficulty != 3) return;
    if (key(play.handle, 'K')) ++play.k;
    if (key(play.handle, 'I')) ++play.i;
    if (key(play.handle, 'L')) ++play.l;
}

void find_hollow_walls(Play& play)
{
    if (play.me != corner || play.stage() != 1 || difficulty == 1) return;
    narrate(play.handle, hollow_walls);
    play.passed_rule1 = true;
}

// K, I, L, L in any order: /kill puts the player before the door.
void kill(Play& play)
{
    if (play.k != 1 || play.i != 1 || play.l != 2 || difficulty != 3 || play.stage() != 2) return;
    play.before_the_door = true;
    play.me.col = before_door.col;
    narrate(play.handle, kill_command);
}

}  // namespace

void case2(Console& handle)
{
    cls(handle);
    opening_story(handle, 2, story, "\n按任意键继续游戏");
    Play play = enter(handle);
    for (;;) {
        draw(play);
        pause(handle);
        if (press_d(play) || press_a(play)) return;
        press_s(play);
        if (at_the_door(play)) return;
        press_w(play);
        if (exit(handle)) return;
        press_t(play);
        count_letters(play);
        find_hollow_walls(play);
        kill(play);
    }
}

}  // namespace liguang
