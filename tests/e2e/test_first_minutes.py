"""What a new player meets first, in a real terminal: the options, a save
that cannot be written, a window too small, the width of the symbols, and
the download page without a browser."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

from driver import DEFAULT_PROGRAM, Game
from player import CODE_PROMPT, HOME, SAVED, code, sign_in

PAGE = "https://liguang.games/qmz/down.html"


class Options(unittest.TestCase):
    def run_program(self, *args, language="C.UTF-8"):
        program = os.environ.get("LIGUANG_PROGRAM", DEFAULT_PROGRAM)
        environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        environment["LANG"] = language
        return subprocess.run([str(program), *args], capture_output=True, text=True, timeout=10, env=environment)

    def test_short_options_do_what_the_long_ones_do(self):
        for short, long in (("-h", "--help"), ("-V", "--version")):
            with self.subTest(option=short):
                shown, told = self.run_program(short), self.run_program(long)
                self.assertEqual(shown.returncode, 0)
                self.assertEqual(shown.stdout, told.stdout)
        self.assertEqual(self.run_program("-V").stdout, "v1.0.1\n")

    def test_help_says_how_to_quit(self):
        self.assertIn("按 Ctrl+C 即可退出,终端恢复原样", self.run_program("--help").stdout)
        self.assertIn("To quit, press Ctrl+C: the terminal is restored", self.run_program("--help", language="en_US.UTF-8").stdout)


class FailedSave(unittest.TestCase):
    def test_key_0_with_a_folder_named_userdata_txt_shows_the_code_in_red_until_a_key(self):
        with Game() as game:
            typed = sign_in(game, code(20, 1))
            # A folder in the save's place stops the write, even for root.
            (game.dir / "userdata.txt").mkdir()
            game.key("0")
            failed = game.wait_for("存档失败:userdata.txt写不进去(有一个同名的文件夹)")
            self.assertEqual(game.row(failed + 1), "请记下你的存档码:" + typed)
            for text in ("存档失败", "请记下你的存档码:"):
                self.assertEqual(game.colour_of(text)[0], "red", text)
            self.assertIsNone(game.row_of(SAVED))
            game.settle(quiet=1.3)
            self.assertIsNotNone(game.row_of("请记下你的存档码:"), "still there after a second")
            game.key("X")
            game.wait_gone("请记下你的存档码:")
            game.wait_for(HOME)
            self.assertTrue((game.dir / "userdata.txt").is_dir())


class SmallWindow(unittest.TestCase):
    def test_keys_pressed_under_the_notice_are_dropped_and_the_game_waits_for_the_screen(self):
        with Game(rows=40, cols=100) as game:
            sign_in(game)
            game.resize(10, 40)
            game.wait_for("窗口太小")
            # Key 1 would open the level select; Ctrl+Z the announcements.
            game.key("1")
            game.key("Ctrl+Z")
            game.settle()
            self.assertIsNotNone(game.row_of("窗口太小"), "still the notice")
            game.resize(40, 100)
            game.wait_for(HOME)
            game.settle()
            self.assertIsNone(game.row_of("窗口太小"))
            self.assertIsNotNone(game.row_of(HOME), "the presses under the notice did nothing")
            game.key("9")
            game.wait_for("成就列表(3)")

    def test_no_time_of_the_game_passes_under_the_notice(self):
        with Game(rows=40, cols=100) as game:
            sign_in(game)
            game.key("1")
            game.wait_for("开始冒险吧!")
            game.key("4")
            game.wait_for("当前难度:")
            game.resize(6, 60)
            game.wait_for("窗口太小")
            # The difficulty banner lasts 3 s: under the notice it does not end.
            game.settle(quiet=3.5, timeout=10)
            self.assertIsNotNone(game.row_of("窗口太小"))
            game.resize(40, 100)
            game.wait_for("当前难度:")
            # Then the rest of the banner's time, and level 1's story.
            game.wait_for("你重重摔落在地上", timeout=5)


class SymbolWidths(unittest.TestCase):
    def test_symbols_are_padded_only_where_the_terminal_draws_them_narrow(self):
        padded, unpadded = "◎ 新· 砾光迷阵记◎", "◎新·砾光迷阵记◎"
        for symbols, banner in (("narrow", padded), ("wide", unpadded), (None, padded)):
            with self.subTest(symbols=symbols), Game(symbols=symbols) as game:
                game.wait_for(CODE_PROMPT)
                self.assertEqual(game.row(0), banner)
                self.assertEqual(game.output.count("◎".encode()), 3, "the one asked about, then the banner's")
                sign_in(game)
                self.assertEqual(game.row(0), banner)


class DownloadPage(unittest.TestCase):
    def setUp(self):
        self.bin = pathlib.Path(tempfile.mkdtemp(prefix="liguang-opener-"))
        self.addCleanup(shutil.rmtree, self.bin, ignore_errors=True)

    def opener(self, status):
        """The system's opener (open on macOS, xdg-open elsewhere), noting
        the address it was given and ending so."""
        script = self.bin / ("open" if sys.platform == "darwin" else "xdg-open")
        script.write_text(f'#!/bin/sh\necho "$1" > "{self.bin}/asked"\nexit {status}\n')
        script.chmod(0o755)
        return {"PATH": f"{self.bin}:{os.environ['PATH']}", "DISPLAY": ":0"}

    def asked(self):
        path = self.bin / "asked"
        return path.read_text().strip() if path.exists() else None

    def expect_the_address_in_a_box(self, game):
        box = game.wait_for("请在浏览器里打开官网:" + PAGE)
        self.assertLess(game.row_of("打不开浏览器"), box)
        game.key("Enter")
        game.wait_gone("打不开浏览器")
        game.wait_for(HOME)

    def test_an_opener_that_fails_leaves_the_address_on_screen(self):
        with Game(env=self.opener(3)) as game:
            sign_in(game)
            game.key("G")
            self.expect_the_address_in_a_box(game)
            self.assertEqual(self.asked(), PAGE)

    def test_without_a_display_no_opener_is_started(self):
        env = self.opener(0)
        env.update({"DISPLAY": "", "WAYLAND_DISPLAY": ""})
        with Game(env=env) as game:
            sign_in(game)
            game.key("G")
            self.expect_the_address_in_a_box(game)
            self.assertIsNone(self.asked())

    def test_an_opener_that_works_shows_nothing(self):
        with Game(env=self.opener(0)) as game:
            sign_in(game)
            game.key("G")
            game.wait_until(self.asked, what="the opener to be asked")
            game.key("9")
            game.wait_for("成就列表")
            self.assertIsNone(game.row_of("打不开浏览器"))


if __name__ == "__main__":
    unittest.main()
