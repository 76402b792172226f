"""Level 1 in a real terminal: signed in with the initial code, through the
level select and its banner, thrown back by the door on normal, and the kick
that opens it and saves the progress."""

import unittest

from driver import Game
from player import sign_in

TOP_WALL = "墙" * 10
START_TO_DOOR = "SSSDDDDDSDDSSAAASAAAA"
KICK = "SAAAA"


def cells(line):
    """A grid row as its cells: a full-width glyph, or two spaces of floor."""
    found, i = [], 0
    while i < len(line):
        if line[i] == " ":
            found.append("  ")
            i += 2
        else:
            found.append(line[i])
            i += 1
    return found


def where(game, glyph):
    """The (row, column) cells of the level-1 grid showing glyph."""
    top = game.row_of(TOP_WALL)
    return [(r, c) for r in range(10) for c, shown in enumerate(cells(game.row(top + r))) if shown == glyph]


def walk(game, keys):
    for letter in keys:
        game.key(letter)


class Level1(unittest.TestCase):
    def test_normal_win_by_the_kick_saves_progress_1(self):
        with Game() as game:
            code = sign_in(game)

            game.key("1")
            game.wait_for("第一关:初探矩阵(冒险中)")
            game.key("4")
            game.wait_for("游戏将在3秒后开始")
            self.assertIsNotNone(game.row_of("当前难度:普通模式"))
            self.assertIsNotNone(game.row_of("综合难度:1.0 坑人指数:0.6"))

            # The opening story, typed out after the banner's 3 s.
            game.wait_for("按任意键继续游戏", timeout=20)
            game.key("Enter")
            game.wait_for("尝试着使用W,A,S,D控制角色进入大门吧!")
            self.assertEqual(where(game, "我"), [(1, 1)])

            walk(game, START_TO_DOOR)
            game.wait_for("你没有钥匙打不开门,钥匙就在地图的某个角落,加油!")
            game.settle()
            self.assertEqual(where(game, "我"), [(7, 5)])
            self.assertEqual(where(game, "钥"), [(1, 8)])

            walk(game, KICK)
            game.wait_for("恭喜获得:[金币]x10", timeout=20)
            self.assertIsNotNone(game.row_of("恭喜解锁第二关:千万别手欠!"))
            self.assertIsNone(game.row_of("按任意键"))
            # The code is written before the award line reaches the screen.
            saved = game.file("userdata.txt")
            self.assertIsNotNone(saved)
            self.assertEqual(len(saved), 4)
            self.assertEqual(saved[1], "a")
            self.assertEqual(saved[2:], code[2:])
            self.assertNotEqual(saved[0], code[0])

            game.key("Enter")
            game.wait_for("请选择想要游玩的章节:")
            game.key("1")
            game.wait_for("第二关:千万别手欠!(冒险中)")
            self.assertIsNotNone(game.row_of("第一关:初探矩阵"))


if __name__ == "__main__":
    unittest.main()
