"""What a player types at a typed answer reaches it, however early it is
typed, and nothing typed there acts on a later screen: level 3's door code
typed while its prompt is still being typed out, the end of input at the
prompt."""

import os
import select
import time
import unittest

from driver import Game
from test_faults import blocked_in_write, game_pid, where
from player import CODE_PROMPT, HOME, NETWORK_QUESTION, code, sign_in

# Level 3 on easy, from the sign-in to the stone whose narration asks for
# the code.
TO_CANDY = "SS"
CANDY_TO_STONE = "SDDSSDSDDSSAAAASA"
CANDY = "你发现了一颗糖果,你觉得应该挺好吃的,"
AT_THE_STONE = "你来到突然出现的石头前"
RIGHT_CODE = "你输完密码,石头上突然出现一条裂痕,你掉了下去"
WRONG_CODE = "你输完密码,却只听见一阵刺耳的警报声"
NARRATION_S = 40


def to_the_stone(game):
    """Signs in at level 3, plays it on easy without its stories, and
    returns as the stone's narration begins."""
    sign_in(game, code(progress=2))
    game.key("Ctrl+E")
    game.wait_for("控制台(第1页)")
    game.key("1")
    game.key("D")
    game.wait_for("控制台(第2页)")
    game.key("1")
    game.wait_for("目前状态:不显示剧情")
    game.key("B")
    game.wait_for(HOME)
    game.key("1")
    game.wait_for("开始冒险吧!")
    game.key("6")
    game.wait_for("第三关:我的密码!")
    for key in TO_CANDY:
        game.key(key)
    game.wait_for(CANDY, timeout=NARRATION_S)
    game.wait_for("按任意键继续游戏", timeout=NARRATION_S)
    game.key("Enter")
    for key in CANDY_TO_STONE:
        game.key(key)
    game.wait_for(AT_THE_STONE, timeout=NARRATION_S)


class Level3Prompt(unittest.TestCase):
    def test_the_code_typed_ahead_of_the_prompt_is_its_answer(self):
        with Game() as game:
            to_the_stone(game)
            # Typed while the narration is still being typed out.
            game.send(b"713\r")
            game.wait_for(RIGHT_CODE, timeout=NARRATION_S)
            game.wait_for("按任意键返回首页", timeout=NARRATION_S)
            # Nothing typed at the prompt is left to dismiss this screen.
            game.settle(quiet=0.5)
            self.assertIsNotNone(game.row_of("按任意键返回首页"))
            self.assertIsNone(game.row_of(HOME))
            game.key("Enter")
            game.wait_for(HOME)
            game.settle(quiet=0.5)
            self.assertIsNone(game.row_of("开始冒险吧!"), "a typed key opened the level select")

    def test_the_end_of_input_at_the_prompt_is_a_wrong_code_at_once(self):
        with Game() as game:
            to_the_stone(game)
            game.wait_for("请输入密码", timeout=NARRATION_S)
            game.settle()
            game.send(b"\x04")
            game.wait_for(WRONG_CODE, timeout=NARRATION_S)
            self.assertIsNone(game.row_of(RIGHT_CODE))


class SignIn(unittest.TestCase):
    def test_the_code_typed_while_the_title_is_drawn_is_the_answer(self):
        with Game() as game:
            game.wait_for("砾光")
            game.send(b"Qb00\r")
            game.wait_for(NETWORK_QUESTION, timeout=10)
            self.assertEqual(game.row(game.row_of(CODE_PROMPT) + 1), "Qb00")
            game.type("0")
            game.wait_for("第二章节:暂未解锁(2/9)")


class NoticeBox(unittest.TestCase):
    def test_the_code_typed_while_the_charset_notice_is_up_is_kept_for_the_sign_in(self):
        with Game(locale="C") as game:
            game.wait_for("字符集不受支持")
            # Typed without reading the box; its Enter closes the box.
            game.send(b"Qc43\r")
            game.wait_for(CODE_PROMPT)
            game.key("Enter")
            game.wait_for(NETWORK_QUESTION)
            game.type("0")
            game.wait_for(HOME)
            game.key("0")
            game.wait_file("userdata.txt", "Qc43")


class QueuedPresses(unittest.TestCase):
    def test_ctrl_c_behind_queued_presses_ends_the_game_at_once(self):
        with Game() as game:
            sign_in(game)
            pid = game_pid(game)
            # 200 presses, each a whole screen (the achievements and back),
            # sent at once and not read: the game's frames fill the terminal
            # and it waits to write, its presses queued.
            game.send(b"9x" * 100)
            deadline = time.monotonic() + 10
            while not blocked_in_write(pid) and time.monotonic() < deadline:
                pass
            self.assertTrue(blocked_in_write(pid), "the terminal never filled")
            # Nothing reads the terminal until the game is gone: Ctrl+C must
            # not wait for the frames before it to be taken.
            ended = os.pidfd_open(pid)
            try:
                game.send(b"\x03")
                gone, _, _ = select.select([ended], [], [], 5)
                self.assertTrue(gone, f"Ctrl+C waited behind the frames: {where(pid)}")
            finally:
                os.close(ended)
            self.assertEqual(game.wait_exit(), 130)
            self.assertTrue(game.terminal_restored())


class SlowLink(unittest.TestCase):
    def test_answers_that_come_late_are_kept_out_of_the_typed_code(self):
        for keyboard, symbols in (("plain", None), ("kitty", "wide")):
            with self.subTest(keyboard=keyboard), Game(keyboard=keyboard, symbols=symbols, answer_delay=1.5) as game:
                game.wait_for(CODE_PROMPT, timeout=10)
                # Typed at once, before the answers come.
                game.send(b"Qb00\r")
                game.wait_for(NETWORK_QUESTION, timeout=10)
                game.settle()
                self.assertNotIn("62;22c", game.text())
                self.assertNotIn("^[", game.text())
                game.type("0")
                game.wait_for("第二章节:暂未解锁(2/9)")


if __name__ == "__main__":
    unittest.main()
