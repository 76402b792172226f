"""The game as a player meets it once its package is installed: the program
in the system's games folder, started from an empty folder, with its data
in the package's data folder. Run by the release check after installing the
package:

    LIGUANG_PROGRAM=/usr/games/liguang python3 -m unittest -v installed_package
"""

import os
import pathlib
import signal
import unittest

from driver import Game
from player import SAVED, sign_in

PROGRAM = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", "/usr/games/liguang"))


def player_files(game):
    """What stands in the game's folder, but the driver's own dot files."""
    return sorted(p.name for p in game.dir.iterdir() if not p.name.startswith("."))


class InstalledPackage(unittest.TestCase):
    def test_sign_in_announcements_and_a_save_from_an_empty_folder(self):
        with Game(program=PROGRAM) as game:
            self.assertEqual(player_files(game), [])
            code = sign_in(game)
            self.assertIsNotNone(game.row_of("第一章节:矩阵探秘(冒险中)"))
            game.key("Ctrl+Z")
            game.wait_for("砾光迷阵记公告1/2")
            game.wait_for("第一章节:矩阵探秘已开放")
            game.key("D")
            game.wait_for("砾光迷阵记公告2/2")
            game.key("B")
            game.wait_for("请选择想要游玩的章节:")
            game.key("0")
            game.wait_for(SAVED + code)
            game.wait_file("userdata.txt", code)
            game.key("Ctrl+C")
            self.assertEqual(game.wait_exit(), 128 + signal.SIGINT)
            self.assertTrue(game.terminal_restored())
            self.assertEqual(player_files(game), ["userdata.txt"])


if __name__ == "__main__":
    unittest.main()
