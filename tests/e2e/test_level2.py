"""Level 2 in a real terminal: a player who has cleared level 1 plays it on
normal through the hollow walls and the /tp command to the hole by the door."""

import unittest

from driver import Game
from player import CODE_PROMPT, sign_in

# Narrations take a while to type out.
NARRATION = 30


def sign_in_at_level_1(game):
    """Signs in with the initial code raised to one level cleared."""
    game.wait_for(CODE_PROMPT)
    initial = game.after(CODE_PROMPT)
    sign_in(game, initial[0] + "a" + initial[2:])
    return initial


class Level2(unittest.TestCase):
    def test_normal_through_the_hollow_walls_and_tp_to_the_hole(self):
        with Game(rows=40, cols=100) as game:
            initial = sign_in_at_level_1(game)
            game.key("1")
            game.wait_for("第二关:千万别手欠!")
            game.key("5")
            game.wait_for("好在你积攒了足够的经验,继续努力吧!", timeout=NARRATION)
            game.wait_for("按任意键继续游戏")
            game.key("Enter")

            game.wait_for("任务1:不要向左走!")
            self.assertTrue(game.row(3).startswith("墙我"))
            for _ in range(8):
                game.key("S")
            game.wait_for("你成功了,你来到了地图的另一个地方......", timeout=NARRATION)
            game.wait_for("按任意键继续游戏")
            game.key("Enter")

            game.wait_for("任务2:不要向右走!(提示:和MC指令有关)")
            self.assertIn("我", game.row(11))
            game.key("T")
            game.wait_for("你输入了/tp指令来到了门前", timeout=NARRATION)
            game.wait_for("按任意键继续游戏", timeout=NARRATION)
            game.key("Enter")

            game.wait_for("任务3:不要进门!")
            self.assertTrue(game.row(11).endswith("我樯"))
            game.key("D")
            game.wait_for("恭喜获得:[金币]x10", timeout=NARRATION)
            self.assertEqual(game.rows()[:2], ["你发现墙上有一个洞,你钻了过去,眼前豁然开朗", "已解锁第三关:我的密码!"])
            self.assertIsNone(game.row_of("按任意键"))
            saved = game.file("userdata.txt")
            self.assertEqual(len(saved), 4)
            self.assertNotEqual(saved[0], initial[0])
            self.assertEqual(saved[1:], "b" + initial[2:])

            game.key("Enter")
            game.wait_for("请选择想要游玩的章节:")
            game.key("Ctrl+C")
            game.wait_exit()
            self.assertTrue(game.terminal_restored())


if __name__ == "__main__":
    unittest.main()
