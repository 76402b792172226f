"""Keys given on a pipe while the game draws in the terminal, as a program
that plays the game (the corpus's terminal plays) gives them."""

import unittest

from driver import Game


class KeysOnAnOpenPipe(unittest.TestCase):

    def test_keys_sent_ahead_all_act_while_the_pipe_stays_open(self):
        """The sign-in's answers and the keys after them in one write: the
        keys read ahead with the answers are played without waiting for
        more to come, and the end of the pipe ends the game."""
        with Game(keys_on_a_pipe=True) as game:
            game.send("Qb00\n0\n\0053D1B16")
            game.wait_for("第三关:我的密码!", timeout=10)
            self.assertIsNotNone(game.row_of("当前难度:困难模式"))
            game.wait_for("你在起点处发现一张纸条", timeout=10)
            game.end_keys()
            self.assertEqual(game.wait_exit(), 0)
            self.assertTrue(game.terminal_restored())


if __name__ == "__main__":
    unittest.main()
