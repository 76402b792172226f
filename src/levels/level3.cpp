// 第三关:我的密码! The door-code riddle. The player gathers the clues to a
// three-digit code (the note's "1次机会", the "三朵小花", the song
// "《七里香》") and reaches the code stone: on easy a stone that the good
// candy brings, on normal and hard a monster that a hidden press trick
// brings, which swallows the player into the stone's room. One typed answer
// decides the level.
#include <string>
#include <string_view>

#include "levels/frame.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"
#include "text/typed.h"

namespace liguang {
namespace {

constexpr int rows = 12;
constexpr int cols = 12;

// The door (1,10) is false, the candy (3,1) good on easy only, the flowers
// (6,10) a clue; the code stone (6) has no cell until the game places it.
// clang-format off
const int map[rows * cols] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 1,
    1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1,
    1, 3, 1, 0, 0, 0, 0, 0, 1, 1, 0, 1,
    1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1,
    1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1,
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 5, 1,
    1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1,
    1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1,
    1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

constexpr int floor_tile = 0;
constexpr int wall = 1;
constexpr int door = 2;
constexpr int good_candy = 3;
constexpr int poison_candy = 4;
constexpr int flowers = 5;
constexpr int code_stone = 6;

// The door is plain blue, not the bright blue of the other levels' doors.
TileTable tile_table()
{
    // clang-format off
    return {
        {floor_tile, {"  ", no_colour}},
        {wall, {"墙", bright_green}},
        {door, {"门", blue}},
        {good_candy, {"糖", bright_red}},
        {poison_candy, {"糖", red}},
        {flowers, {"花", yellow}},
        {code_stone, {difficulty == 1 ? "石" : "怪", bright_blue}},
    };
    // clang-format on
}

constexpr Bounds bounds{10, 10};
constexpr Pos start{1, 1};
constexpr Pos candy{3, 1};
constexpr Pos stone{10, 1};
constexpr Pos press_spot{1, 3};    // where the press trick starts
constexpr Pos hidden_way{1, 4};    // the wall the press trick opens
constexpr Pos later_poison{8, 4};  // the poison candy that the good one brings
constexpr int not_running = -1;

constexpr std::string_view story =
    "密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? "
    "你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 上面显示:请输入3位密码 "
    "继续探索这里,试着找找关于密码的线索吧!";
constexpr std::string_view failed = "过关失败,按任意键返回主页";

constexpr std::string_view good_candy_eaten =
    "你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, 唱着《七里香》继续前进";
constexpr std::string_view poison_eaten =
    "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 你一口吞下了糖果,不久就腹痛难忍,口吐白沫 "
    "你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!";
constexpr std::string_view false_door =
    "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 出于好奇,你往里面看去, "
    "你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去";
constexpr std::string_view at_the_stone =
    "你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 请输入密码";
constexpr std::string_view swallowed =
    "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! 密室里有一块石头,你用手触碰上面的符文, "
    "一个显示屏凭空出现:请输入密码!";
constexpr std::string_view wrong_code =
    "你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去";
constexpr std::string_view right_code =
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 "
    "难道......你已经回到家了吗?";

struct Play {
    Console& handle;
    Grid grid{rows, cols, map};
    TileTable tiles = tile_table();
    Pos me = start;
    bool flowers_seen = false;
    int presses = not_running;
    int flower_count = 0;
    int press_target = 0;
};

// Both clues are rolled at every entry, the flower count first.
Play enter(Console& handle)
{
    Play play{handle};
    if (difficulty > 1) {
        play.grid[candy] = poison_candy;
        play.grid(2, 3) = wall;
    }
    play.flower_count = handle.roll(9);
    play.press_target = handle.roll(9);
    if (difficulty <= 2) play.press_target = 7;
    return play;
}

void draw(const Play& play)
{
    cls(play.handle);
    color(play.handle, bright_magenta);
    if (!play.flowers_seen)
        line(play.handle, "你在起点处发现一张纸条:你只有1次机会输入密码");
    else if (difficulty != 3)
        line(play.handle, "你在地上发现了三朵小花,十分漂亮");
    else
        line(play.handle,
             "你在地上发现了" + std::to_string(play.flower_count) + "朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶");
    line(play.handle);
    draw_grid(play.handle, play.grid, play.tiles, play.me);
}

// Once the trick has started, every D within the bounds counts, blocked or
// not; the press that reaches the target opens the hidden way and is then
// free to walk into it.
void press_d(Play& play)
{
    if (!key(play.handle, 'D') || play.me.col + 1 > bounds.max_col) return;
    if (play.presses != not_running && ++play.presses == play.press_target) {
        play.grid[hidden_way] = floor_tile;
        play.grid[stone] = code_stone;
        play.presses = not_running;
    }
    step_one(play.handle, play.grid, play.me, bounds, 'D');
}

void eat_good_candy(Play& play)
{
    end_screen(play.handle, good_candy_eaten, "按任意键继续游戏");
    play.grid[candy] = floor_tile;
    play.grid[later_poison] = poison_candy;
    play.grid[stone] = code_stone;
}

// The easy and normal code is any order of the clues' digits 1, 3 and 7; the
// hard code is 1, the press target, then the flower count.
bool right_answer(const Play& play, int answer)
{
    if (difficulty == 3)
        return answer >= 100 && answer <= 199 && (answer / 10) % 10 == play.press_target &&
               answer % 10 == play.flower_count;
    for (int code : {137, 173, 317, 371, 713, 731})
        if (answer == code) return true;
    return false;
}

// One typed answer; an entry that is not a number is a wrong one.
void code_entry(const Play& play)
{
    Console& handle = play.handle;
    cls(handle);
    print(difficulty == 1 ? at_the_stone : swallowed, handle);
    show_cursor(handle, true);
    bool is_number = false;
    const int answer = read_number(handle, is_number);
    show_cursor(handle, false);
    if (is_number && right_answer(play, answer))
        success_screen(handle, 3, right_code, "按任意键返回首页");
    else
        end_screen(handle, wrong_code, failed);
}

// What the player's cell holds, in this order. Returns true when the level
// is over.
bool cell_events(Play& play)
{
    if (play.grid[play.me] == good_candy) eat_good_candy(play);
    if (play.grid[play.me] == poison_candy) {
        end_screen(play.handle, poison_eaten, failed);
        return true;
    }
    if (play.me == press_spot && play.presses == not_running && difficulty > 1) play.presses = 0;
    if (play.grid[play.me] == flowers) play.flowers_seen = true;
    if (play.grid[play.me] == door) {
        end_screen(play.handle, false_door, failed);
        return true;
    }
    if (play.grid[play.me] == code_stone) {
        code_entry(play);
        return true;
    }
    return false;
}

}  // namespace

void case3(Console& handle)
{
    cls(handle);
    opening_story(handle, 3, story, "");
    Play play = enter(handle);
    for (;;) {
        draw(play);
        pause(handle);
        press_d(play);
        constexpr int key_codes[] = {'A', 'S', 'W'};
        for (int key_code : key_codes) step_one(handle, play.grid, play.me, bounds, key_code);
        if (exit(handle)) return;
        if (cell_events(play)) return;
    }
}

}  // namespace liguang
