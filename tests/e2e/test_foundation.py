"""The game in a real terminal: sign-in, home screen, saving, and every way
the program ends giving the terminal back as it found it."""

import signal
import unittest

from driver import Game
from player import sign_in


class SignIn(unittest.TestCase):
    def test_initial_code_reaches_home_and_key_0_saves_it(self):
        with Game() as game:
            game.wait_for("◎")
            self.assertFalse(game.cursor_hidden())
            code = sign_in(game)
            self.assertTrue(game.cursor_hidden())
            self.assertIsNotNone(game.row_of("第一章节:矩阵探秘(冒险中)"))
            self.assertFalse(game.has_file("userdata.txt"))
            game.key("0")
            game.wait_for("./file/userdata.txt修改已生效:" + code)
            game.wait_file("userdata.txt", code)
            game.key("Ctrl+C")
            self.assertEqual(game.wait_exit(), 128 + signal.SIGINT)
            self.assertTrue(game.terminal_restored())

    def test_typed_code_is_echoed_and_code_and_answer_fit_one_line(self):
        with Game() as game:
            game.wait_for("初始存档码:")
            code = game.after("初始存档码:")
            game.type(code + " 0")
            game.wait_for("请选择想要游玩的章节:")

    def test_bad_progress_character_ends_with_status_1_and_message_left(self):
        with Game() as game:
            game.wait_for("初始存档码:")
            code = game.after("初始存档码:")
            game.type(code[0] + "h" + code[2:])
            self.assertEqual(game.wait_exit(), 1)
            self.assertTrue(game.terminal_restored())
            # Back on the main screen, the reason is still there to read.
            self.assertIsNotNone(game.row_of("读入存档码错误,代码:0x01"))


    def test_a_late_answer_of_the_terminal_is_not_part_of_the_code(self):
        # A slow terminal answers the start-up question while the code is typed.
        with Game(keyboard="silent") as game:
            game.wait_for("初始存档码:")
            game.send(b"\x1b[?62;22c")
            sign_in(game, "Qb00")
            self.assertTrue(game.row_of("第二章节:暂未解锁(2/9)"))


class WaysOut(unittest.TestCase):
    def test_interruptions_give_the_terminal_back(self):
        def ctrl_c(game):
            game.key("Ctrl+C")

        def kill(number):
            return lambda game: game.signal(number)

        cases = (
            ("Ctrl+C while typing the code", False, ctrl_c, signal.SIGINT),
            ("SIGTERM while typing the code", False, kill(signal.SIGTERM), signal.SIGTERM),
            ("SIGTERM at home", True, kill(signal.SIGTERM), signal.SIGTERM),
            ("SIGHUP at home", True, kill(signal.SIGHUP), signal.SIGHUP),
        )
        for name, at_home, interrupt, number in cases:
            with self.subTest(name), Game() as game:
                if at_home:
                    sign_in(game)
                else:
                    game.wait_for("初始存档码:")
                    game.send("Q0")
                interrupt(game)
                self.assertEqual(game.wait_exit(), 128 + number)
                self.assertTrue(game.terminal_restored())
                self.assertIn(b"\x1b[?1049l", game.output)

    def test_keys_from_a_pipe_play_and_end_of_input_ends_cleanly(self):
        with Game(stdin=b"x000\n0\n0") as game:
            self.assertEqual(game.wait_exit(), 0)
            self.assertTrue(game.terminal_restored())
            # Progress 0 and no flags, saved by the key 0 that followed the
            # two answers.
            self.assertEqual(game.file("userdata.txt")[1:], "000")

    def test_help_and_version_leave_the_terminal_alone(self):
        for option, shown in (("--version", "v1.0.1"), ("--help", "LIGUANG_HOST")):
            with self.subTest(option=option), Game(args=[option]) as game:
                self.assertEqual(game.wait_exit(), 0)
                self.assertIn(shown, game.text())
                self.assertNotIn(b"\x1b[", game.output)
                self.assertTrue(game.terminal_restored())


if __name__ == "__main__":
    unittest.main()
