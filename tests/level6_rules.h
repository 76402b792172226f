// The rules of the spike maze written out once more, as plain data, so a
// search can visit every state a play can reach: the map with its spikes,
// the player and the monster. Each pass takes one key event, a set of the
// letters D, A, S and W held together (Ctrl+Z, which leaves, is not part of
// the search).
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "levels/frame.h"

namespace liguang::testing::level6 {

constexpr int side = 15;
// clang-format off
constexpr std::array<int, side * side> map = {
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
constexpr int spike = 6;

// Letters held in one key event, as bits.
enum Held : int { held_D = 1, held_A = 2, held_S = 4, held_W = 8 };
constexpr int every_held = 16;  // the sets 0 to 15

// The key event of a set of letters, as the scripted console spells it.
inline std::string key_event(int held)
{
    std::string event;
    const char letters[] = {'D', 'A', 'S', 'W'};
    for (int i = 0; i < 4; ++i)
        if (held & (1 << i)) event += event.empty() ? std::string(1, letters[i]) : std::string("+") + letters[i];
    return event.empty() ? "Enter" : event;
}

struct State {
    std::array<int, map.size()> grid = map;
    Pos player{1, 1};
    Pos monster{6, 9};
    bool operator==(const State&) const = default;
    bool operator<(const State& o) const
    {
        if (grid != o.grid) return grid < o.grid;
        if (player.row != o.player.row) return player.row < o.player.row;
        if (player.col != o.player.col) return player.col < o.player.col;
        if (monster.row != o.monster.row) return monster.row < o.monster.row;
        return monster.col < o.monster.col;
    }

    int& at(int row, int col) { return grid[static_cast<size_t>(row * side + col)]; }
    int at(int row, int col) const { return grid[static_cast<size_t>(row * side + col)]; }
    int at(Pos p) const { return at(p.row, p.col); }
    bool on_spike() const { return at(player) == spike; }
};

inline bool inside(int row, int col) { return row >= 0 && row < side && col >= 0 && col < side; }

inline void set_spike(State& s, int row, int col)
{
    if (inside(row, col)) s.at(row, col) = spike;
}

// One pass of the level; `elevator` tells that the player entered the
// elevator door.
struct Pass {
    State next;
    bool elevator = false;
};

inline Pass pass(State s, int held, int difficulty)
{
    const bool hunts = difficulty >= 2;
    if (s.on_spike()) {  // back to the start; no key counts
        s.player = {1, 1};
        return {s, false};
    }
    Pos& p = s.player;
    if ((held & held_D) && p.col + 1 <= 14 && s.at(p.row, p.col + 1) != 1) ++p.col;
    if ((held & held_A) && p.col - 1 >= 1 && s.at(p.row, p.col - 1) != 1) --p.col;
    if ((held & held_S) && p.row + 1 <= 9 && s.at(p.row + 1, p.col) != 1 && s.at(p.row + 1, p.col) != 3) ++p.row;
    if ((held & held_W) && ((p.row - 1 >= 1 && s.at(p.row - 1, p.col) != 1) || (p == Pos{1, 5} && hunts))) --p.row;
    if (difficulty == 1 && p == Pos{6, 13}) {
        s.at(7, 13) = 1;
        s.at(8, 7) = s.at(8, 8) = 0;
    }
    if (p.row == 7 && p.col >= 5 && p.col <= 7) {
        p.row = 6;
        s.at(6, 5) = 0;
        s.at(7, 5) = s.at(7, 6) = s.at(7, 7) = 1;
    }
    Pos& m = s.monster;
    if (!hunts) {
        m = {0, 0};
    } else {
        m.row += p.row >= m.row ? 2 : -2;
        m.col += p.col >= m.col ? 2 : -2;
        if (difficulty == 2) {
            set_spike(s, m.row, m.col);
        } else {
            set_spike(s, m.row + 1, m.col);
            set_spike(s, m.row, m.col + 1);
            set_spike(s, m.row - 1, m.col);
            set_spike(s, m.row, m.col - 1);
        }
    }
    if (p == Pos{1, 6}) s.at(1, 6) = spike;
    if (s.at(p) == 2) {
        if (p.row != 0) return {s, true};
        p = {6, 11};
    }
    return {s, false};
}

// The map rows as the player sees them at the wait that follows.
inline std::vector<std::string> rows_shown(const State& s, int difficulty)
{
    std::vector<std::string> rows;
    for (int r = 0; r < side; ++r) {
        std::string row;
        for (int c = 0; c < side; ++c) {
            const Pos cell{r, c};
            const int code = s.at(cell);
            if (difficulty >= 2 && cell == s.monster)
                row += "怪";
            else if (code == spike)
                row += "刺";
            else if (cell == s.player)
                row += "我";
            else
                row += code == 0 ? "  " : code == 2 ? "门" : "墙";
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// Every state that plays on a difficulty can reach, found breadth first:
// the keys that reach each state first, and where each set of held letters
// leads from it.
struct Search {
    std::vector<State> states;          // in the order found; the start first
    std::vector<std::vector<int>> way;  // the sets of held letters that reach each
    std::vector<std::array<size_t, every_held>> next;
    bool elevator = false;  // some pass entered the elevator door
};

inline Search explore(int difficulty)
{
    Search found;
    std::map<State, size_t> index;
    auto add = [&](const State& s, std::vector<int> way) {
        index[s] = found.states.size();
        found.states.push_back(s);
        found.way.push_back(std::move(way));
        found.next.emplace_back();
    };
    add(State{}, {});
    for (size_t i = 0; i < found.states.size(); ++i) {
        // All four letters first, so the way to a state leaves a death with
        // the same keys as the walks of the test below.
        for (int held = every_held - 1; held >= 0; --held) {
            const Pass p = pass(found.states[i], held, difficulty);
            found.elevator = found.elevator || p.elevator;
            if (p.elevator) continue;
            if (!index.count(p.next)) {
                std::vector<int> way = found.way[i];
                way.push_back(held);
                add(p.next, std::move(way));
            }
            found.next[i][static_cast<size_t>(held)] = index[p.next];
        }
    }
    return found;
}

}  // namespace liguang::testing::level6
