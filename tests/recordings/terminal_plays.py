#!/usr/bin/env python3
"""Plays of the corpus that keys piped ahead cannot make, played in a
pseudo-terminal by reading the screen as a player would.

    terminal_plays.py PROGRAM NAME RECORDING

plays NAME with PROGRAM --record and writes its recording to RECORDING.
The keys go to the game on a pipe, as those of plays.txt do, and the end of
the keys ends the play, so the recording ends with the game's end.
"""

import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from driver import FRAME_END, Game  # noqa: E402

# Level 3's map: where the grid starts on the screen (under the header and
# an empty line), and its cells on the way to the code stone.
GRID_TOP = 2
TRICK_START = (1, 3)  # standing here starts the count of D presses
HIDDEN_DOOR = (1, 4)  # the wall that opens when the count reaches its target
MOST_PRESSES = 9


def player_at(game, cell):
    """Whether a whole frame is drawn with the player on cell (row, column)."""
    row, col = cell
    return game.output.endswith(FRAME_END) and game.cell(GRID_TOP + row, 2 * col).data == "我"


def walk(game, keys, cell, timeout=5):
    game.send(keys)
    game.wait_until(lambda: player_at(game, cell), timeout=timeout, what=f"the player at {cell}")


def level3_win_hard(game):
    """Counts the presses that open the wall (the rolled press target) and
    reads the rolled flower count by the flowers: the code is 1, the
    target, the count."""
    game.send("Qb00\n0\n\0053D1B16")
    game.wait_for("你在起点处发现一张纸条", timeout=10)
    walk(game, "DD", TRICK_START)
    target = None
    for presses in range(1, MOST_PRESSES + 1):
        # A back and D on again: each D counts, and each draws a new frame.
        walk(game, "A", (1, 2))
        walk(game, "D", TRICK_START)
        row, col = HIDDEN_DOOR
        if game.cell(GRID_TOP + row, 2 * col).data != "墙":
            target = presses
            break
    if target is None:
        raise AssertionError(f"the wall stayed shut after {MOST_PRESSES} presses:\n{game.text()}")
    walk(game, "DDDDSSAAAASSDDDSDDDD", (6, 10))
    flowers = int(game.after("你在地上发现了").split("朵")[0])
    walk(game, "AAAASSSAAAAS", (10, 2))
    game.send("A")
    game.wait_for("请输入密码")
    game.send(f"{100 + 10 * target + flowers}\n")
    game.wait_for("恭喜获得:[金币]x", timeout=30)
    game.wait_for("按任意键返回首页", timeout=10)
    game.send("\r\r")


PLAYS = {"level3_win_hard": level3_win_hard}


def main(program, name, recording):
    with Game(program=pathlib.Path(program).resolve(), args=("--record", "play.lgr"), keys_on_a_pipe=True) as game:
        PLAYS[name](game)
        game.end_keys()
        status = game.wait_exit(timeout=30)
        if status != 0:
            raise SystemExit(f"{name}: the game ended with status {status}")
        shutil.copyfile(game.dir / "play.lgr", recording)


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[2] not in PLAYS:
        raise SystemExit(f"usage: {sys.argv[0]} PROGRAM NAME RECORDING (NAME: {', '.join(PLAYS)})")
    main(*sys.argv[1:])
