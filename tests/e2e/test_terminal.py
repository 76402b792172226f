"""The terminal edition's manners: true key state where the terminal offers
it, a window too small, the character set of the locale, the installed game."""

import os
import pathlib
import signal
import subprocess
import tempfile
import unittest

from driver import DEFAULT_PROGRAM, Game
from player import sign_in
from test_level1 import TOP_WALL, where

PUSH_FLAGS = b"\x1b[>11u"
POP_FLAGS = b"\x1b[<u"


class KittyKeyboard(unittest.TestCase):
    def test_flags_pushed_when_the_terminal_answers_and_popped_at_the_end(self):
        with Game(keyboard="kitty") as game:
            sign_in(game)
            self.assertIn(PUSH_FLAGS, game.output)
            game.send(Game.kitty("c", ctrl=True))
            self.assertEqual(game.wait_exit(), 128 + signal.SIGINT)
            self.assertTrue(game.terminal_restored())
            ending = game.output[game.output.rindex(PUSH_FLAGS):]
            self.assertIn(POP_FLAGS + b"\x1b[?1049l", ending)

    def test_no_flags_for_terminals_without_the_protocol(self):
        for keyboard in ("plain", "silent"):
            with self.subTest(keyboard=keyboard), Game(keyboard=keyboard) as game:
                sign_in(game)
                self.assertNotIn(b"\x1b[>", game.output)

    def test_terminal_without_key_releases_keeps_the_press_model(self):
        with Game(keyboard="kitty-partial") as game:
            code = sign_in(game)
            self.assertIn(PUSH_FLAGS, game.output)
            self.assertIn(POP_FLAGS, game.output[game.output.index(PUSH_FLAGS):])
            # A plain key press counts as down after the wait that it ended.
            game.key("0")
            game.wait_file("userdata.txt", code)

    def test_keys_count_while_held_and_not_after_release(self):
        with Game(keyboard="kitty") as game:
            code = sign_in(game)
            # Pressed and let go before the screen's tests: nothing fires.
            game.send(Game.kitty("0") + Game.kitty("0", "release"))
            game.settle()
            self.assertFalse(game.has_file("userdata.txt"))
            # Held: the tests after the wait see it.
            game.send(Game.kitty("0"))
            game.wait_file("userdata.txt", code)
            game.send(Game.kitty("0", "release"))
            game.send(Game.kitty("Esc") + Game.kitty("Esc", "release"))
            game.settle()
            os.remove(game.dir / "userdata.txt")
            # A repeat of a held key ends a wait too.
            game.send(Game.kitty("0") + Game.kitty("0", "repeat"))
            game.wait_file("userdata.txt", code)


def hold_until(game, key, ready, what, timeout=5):
    """Holds a key under the kitty protocol until the screen shows its effect."""
    game.send(Game.kitty(key))
    game.wait_until(ready, timeout, what)
    game.send(Game.kitty(key, "release"))


class ChordsInLevel1(unittest.TestCase):
    """D and S held together: every wait they end sees both down."""

    def play_to(self, game, spot):
        sign_in(game)
        hold_until(game, "1", lambda: game.row_of("第一关:初探矩阵(冒险中)"), "the level select")
        hold_until(game, "4", lambda: game.row_of("按任意键继续游戏"), "the story", timeout=20)
        hold_until(game, "Enter", lambda: game.row_of(TOP_WALL), "the level")
        for key, cell in (("s", (2, 1)), ("s", (3, 1)), ("s", (4, 1)), ("d", (4, 2)), ("d", (4, 3)),
                          ("d", (4, 4)), ("d", (4, 5))):
            hold_until(game, key, lambda: where(game, "我") == [cell], f"the player at {cell}")
        self.assertEqual(where(game, "我"), [spot])

    def test_d_and_s_held_step_diagonally(self):
        with Game(keyboard="kitty") as game:
            self.play_to(game, (4, 5))
            # Two presses, two waits: (4,5) D (4,6) S (5,6), then D (5,7),
            # and S is stopped by the wall below.
            game.send(Game.kitty("d") + Game.kitty("s"))
            game.wait_until(lambda: where(game, "我") == [(5, 7)], what="the player at (5, 7)")


class ChordsInLevel7(unittest.TestCase):
    """A fire chord still held after the drawing breaks the boss level's rule 2."""

    def test_ctrl_d_held_across_the_drawing_explodes_the_gun(self):
        with Game(keyboard="kitty") as game:
            game.wait_for("初始存档码:")
            game.type("Qf01")  # level 6 cleared, the gun bought
            game.type("0")
            hold_until(game, "1", lambda: game.row_of("开始冒险吧!"), "the level select")
            hold_until(game, "0", lambda: game.row_of("按任意键开始挑战!"), "the story", timeout=30)
            hold_until(game, "Enter", lambda: game.row_of("规则2:触发boss前,不要试图使用任何武器!"), "the level")
            game.send(Game.kitty("Ctrl") + Game.kitty("d", ctrl=True))
            game.wait_for("你试图违反规则2使用自己的[能量手枪],结果它炸膛了", timeout=10)
            game.send(Game.kitty("d", "release", ctrl=True) + Game.kitty("Ctrl", "release"))
            game.wait_for("按任意键继续游戏", timeout=10)


class Window(unittest.TestCase):

    def test_screen_larger_than_the_window_waits_for_it_to_grow(self):
        with Game(rows=12, cols=80) as game:
            game.wait_for("初始存档码:")
            code = game.after("初始存档码:")
            game.type(code)
            game.type("0")
            game.wait_for("窗口太小")
            self.assertIsNotNone(game.row_of("当前窗口只有 80 列 12 行"))
            game.resize(30, 80)
            game.wait_for("请选择想要游玩的章节:")
            self.assertIsNone(game.row_of("窗口太小"))
            # The game went on as before: key 0 still saves.
            game.key("0")
            game.wait_file("userdata.txt", code)


def gbk_locale(test):
    """The environment that finds a zh_CN.GBK locale built for this test;
    the test is skipped where this system cannot build one."""
    folder = tempfile.TemporaryDirectory(prefix="liguang-locale-")
    test.addCleanup(folder.cleanup)
    try:
        subprocess.run(["localedef", "-i", "zh_CN", "-f", "GBK", os.path.join(folder.name, "zh_CN.GBK")],
                       capture_output=True)
    except FileNotFoundError:
        pass
    if not os.path.isdir(os.path.join(folder.name, "zh_CN.GBK")):
        test.skipTest("localedef cannot build zh_CN.GBK here (Debian package locales)")
    return {"LOCPATH": folder.name}


class Encodings(unittest.TestCase):
    def test_utf8_locale(self):
        with Game(locale="C.UTF-8") as game:
            sign_in(game)
            self.assertIn("请选择想要游玩的章节:".encode("utf-8"), game.output)

    def test_gbk_locale_gets_the_bytes_unchanged(self):
        with Game(locale="zh_CN.GBK", env=gbk_locale(self)) as game:
            sign_in(game)
            self.assertIn("请选择想要游玩的章节:".encode("gbk"), game.output)
            self.assertNotIn("请选择想要游玩的章节:".encode("utf-8"), game.output)

    def test_c_locale_says_what_the_game_needs_then_plays(self):
        with Game(locale="C") as game:
            game.wait_for("本游戏需要UTF-8或GBK编码的终端")
            game.key("Enter")
            code = sign_in(game)
            game.key("0")
            game.wait_file("userdata.txt", code)
            game.key("Ctrl+C")
            game.wait_exit()
            self.assertIsNotNone(game.row_of("本游戏需要UTF-8或GBK编码的终端;"))


class Installed(unittest.TestCase):
    def test_installed_game_reads_its_announcements_from_the_data_folder(self):
        program = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", DEFAULT_PROGRAM))
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", str(program.parent), "--prefix", prefix],
                           check=True, capture_output=True)
            installed = pathlib.Path(prefix) / "bin" / "liguang"
            self.assertTrue((pathlib.Path(prefix) / "share" / "liguang" / "strings").is_dir())
            with Game(program=installed) as game:
                self.assertFalse((game.dir / "strings").exists())
                sign_in(game)
                game.key("Ctrl+Z")
                game.wait_for("砾光迷阵记公告1/2")


if __name__ == "__main__":
    unittest.main()
