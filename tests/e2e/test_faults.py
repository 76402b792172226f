"""The real program under faults: killed, cut off from its input, saving
into a folder it cannot write, waiting on a version host that never answers,
with no curl to run. Only loopback addresses are ever used."""

import os
import pathlib
import random
import shutil
import signal
import socket
import stat
import tempfile
import time
import unittest

import driver
from driver import Game
import player
from player import HOME, SAVED, sign_in

# The longest the sign-in may wait for the version file, and a little room
# for a slow machine (the sanitizer build).
FETCH_LIMIT_S = 8
SLACK_S = 2
# Every way to the network stays on this machine.
NO_PROXY = {"https_proxy": "", "HTTPS_PROXY": "", "http_proxy": "", "all_proxy": "",
            "ALL_PROXY": "", "no_proxy": "*", "NO_PROXY": "*"}

ran = 0


def tearDownModule():
    print(f"\nfault tests: {ran} run")


class Faults(unittest.TestCase):
    def setUp(self):
        global ran
        ran += 1

    def assert_terminal_given_back(self, game, what):
        self.assertTrue(game.terminal_restored(), f"{what}: stty -g differs")
        out = game.output
        self.assertGreater(out.rfind(b"\x1b[?1049l"), out.rfind(b"\x1b[?1049h"),
                           f"{what}: still on the alternate screen")
        self.assertGreater(out.rfind(b"\x1b[?25h"), out.rfind(b"\x1b[?25l"), f"{what}: cursor hidden")
        self.assertFalse(game.cursor_hidden(), what)

    def test_every_way_out_gives_the_terminal_back(self):
        def on_home(game):
            sign_in(game)

        def typing_the_code(game):
            game.wait_for(player.CODE_PROMPT)
            game.send("Qa")
            game.wait_for("Qa")

        def in_a_story(game):
            sign_in(game)
            game.key("1")
            game.wait_for("开始冒险吧!")
            game.key("4")
            game.wait_for("你重重摔落在地上", timeout=8)

        def typing_a_bad_code(game):
            game.wait_for(player.CODE_PROMPT)
            game.type(player.code(40)[0] + "h00")

        cases = [
            # what, the keys given on a pipe (None: the terminal), the way
            # there, what ends it, the exit status
            ("Ctrl+C on the home screen", None, on_home, lambda g: g.key("Ctrl+C"), 128 + signal.SIGINT),
            ("Ctrl+C while the code is typed", None, typing_the_code, lambda g: g.key("Ctrl+C"),
             128 + signal.SIGINT),
            ("Ctrl+C in a story", None, in_a_story, lambda g: g.key("Ctrl+C"), 128 + signal.SIGINT),
            ("SIGTERM on the home screen", None, on_home, lambda g: g.signal(signal.SIGTERM),
             128 + signal.SIGTERM),
            ("SIGTERM while the code is typed", None, typing_the_code, lambda g: g.signal(signal.SIGTERM),
             128 + signal.SIGTERM),
            ("SIGHUP on the home screen", None, on_home, lambda g: g.signal(signal.SIGHUP),
             128 + signal.SIGHUP),
            ("SIGHUP in a story", None, in_a_story, lambda g: g.signal(signal.SIGHUP), 128 + signal.SIGHUP),
            ("a bad code: exit status 1", None, typing_a_bad_code, lambda g: None, 1),
            ("input that ends on the home screen", player.code(30).encode() + b"\n0\n", None, None, 0),
            ("input that ends after one character of the code", b"Q", None, None, 1),
            ("no input at all", b"", None, None, 1),
        ]
        for what, keys, way_there, ending, status in cases:
            with self.subTest(what), Game(stdin=keys) as game:
                if way_there:
                    way_there(game)
                if ending:
                    ending(game)
                self.assertEqual(game.wait_exit(), status, what)
                self.assert_terminal_given_back(game, what)
                if status == 1:
                    # The reason stays readable on the main screen.
                    self.assertIsNotNone(game.row_of("读入存档码错误,代码:0x01"), what)
                else:
                    self.assertIsNone(game.row_of(HOME), what)

    def test_a_save_killed_at_any_moment_leaves_a_whole_code(self):
        seed = random.randrange(1 << 30)
        rng = random.Random(seed)
        old, new = player.code(0), player.code(120, 3, (1, 0, 1), (1, 0))
        saves = 0
        for round_ in range(5):
            with Game() as game:
                (game.dir / "userdata.txt").write_text(old)
                sign_in(game, new)
                game.send("0" * 40)
                game.wait_for(SAVED + new)
                # Read the save over and over while the game saves once a
                # second; kill it at a random moment in between.
                kill_at = time.monotonic() + rng.uniform(0, 2.5)
                while time.monotonic() < kill_at:
                    seen = game.file("userdata.txt")
                    self.assertIn(seen, (old, new), f"seed {seed}, round {round_}: a reader saw {seen!r}")
                    game.poll()
                game.signal(signal.SIGKILL)
                self.assertEqual(game.wait_exit(), 128 + signal.SIGKILL)
                self.assertEqual(game.file("userdata.txt"), new, f"seed {seed}, round {round_}")
                saves += game.output.count(SAVED.encode())
        self.assertGreaterEqual(saves, 5)

    def test_a_version_host_that_never_answers_delays_the_sign_in_a_bounded_time(self):
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(8)  # connections are taken and never answered
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        closed_port = closed.getsockname()[1]
        closed.close()
        hosts = [("a host that accepts and never answers", silent.getsockname()[1]),
                 ("a port where nothing listens", closed_port)]
        try:
            for what, port in hosts:
                with self.subTest(what), Game(env={"LIGUANG_HOST": f"127.0.0.1:{port}", **NO_PROXY}) as game:
                    game.wait_for(player.CODE_PROMPT)
                    game.type(game.after(player.CODE_PROMPT))
                    game.wait_for(player.NETWORK_QUESTION)
                    asked = time.monotonic()
                    game.type("1")
                    game.wait_for(HOME, timeout=FETCH_LIMIT_S + SLACK_S + 5)
                    waited = time.monotonic() - asked
                    self.assertLess(waited, FETCH_LIMIT_S + SLACK_S, what)
                    self.assertIsNone(game.row_of("最新版本"), what)
                    self.assertIn(game.file("data.txt") or "", ("",), what)
        finally:
            silent.close()

    def test_no_curl_on_the_path_changes_nothing_on_screen(self):
        bare = pathlib.Path(tempfile.mkdtemp(prefix="liguang-no-curl-"))
        try:
            # What the driver's shell needs, and nothing else.
            for tool in ("stty", "cat"):
                os.symlink(shutil.which(tool), bare / tool)
            closed = socket.socket()
            closed.bind(("127.0.0.1", 0))
            host = f"127.0.0.1:{closed.getsockname()[1]}"
            closed.close()
            screens = {}
            for what, path, answer in [("curl, network allowed", os.environ["PATH"], "1"),
                                       ("no curl, network allowed", str(bare), "1"),
                                       ("network declined", os.environ["PATH"], "0")]:
                with Game(env={"PATH": path, "LIGUANG_HOST": host, **NO_PROXY}) as game:
                    sign_in(game, answer=answer)
                    game.settle(0.2)
                    screens[what] = game.rows()
                    self.assertIn(game.file("data.txt"), (None, ""), what)
            self.assertEqual(screens["no curl, network allowed"], screens["curl, network allowed"])
            self.assertEqual(screens["no curl, network allowed"], screens["network declined"])
        finally:
            shutil.rmtree(bare, ignore_errors=True)

    def test_a_read_only_folder_tells_the_save_failed_with_the_code_and_loses_nothing_else(self):
        old, new = player.code(0), player.code(30, 0)
        with read_only_player() as program, Game(program=program) as game:
            (game.dir / "userdata.txt").write_text(old)
            os.chmod(game.dir / "userdata.txt", 0o444)
            before = game_files(game)
            os.chmod(game.dir, 0o555)
            try:
                sign_in(game, new)
                game.key("0")
                failed = game.wait_for(NOTE_THE_CODE + new)
                self.assertEqual(game.row(failed - 1), "存档失败:userdata.txt写不进去(没有写入这个文件夹的权限)")
                self.assertEqual(game.colour_of("存档失败")[0], "red")
                self.assertEqual(game.colour_of(NOTE_THE_CODE)[0], "red")
                self.assertIsNone(game.row_of(SAVED), "no word of success")
                # The code stays until a key; saving again says the same.
                game.key("Enter")
                game.wait_gone(NOTE_THE_CODE)
                game.key("0")
                game.wait_for(NOTE_THE_CODE + new)
                game.key("Enter")
                game.wait_gone(NOTE_THE_CODE)
                game.key("1")
                game.wait_for("开始冒险吧!")
                game.key("4")
                game.wait_for("你重重摔落在地上", timeout=8)
                game.key("Ctrl+Z")
                game.wait_for("按任意键继续游戏")
                game.key("Enter")
                game.wait_for("尝试着使用W,A,S,D控制角色进入大门吧!")
                for key in LEVEL1_TO_THE_DOOR + LEVEL1_KICK:
                    game.key(key)
                game.wait_for("恭喜获得:[金币]x10", timeout=30)
                game.wait_for(NOTE_THE_CODE + player.code(40, 1))
                game.key("Enter")
                game.wait_for("第二章节:暂未解锁(1/9)")
                game.key("0")
                game.wait_for(NOTE_THE_CODE + player.code(40, 1))
                self.assertEqual(game.file("userdata.txt"), old)
                self.assertEqual(game_files(game), before)
            finally:
                os.chmod(game.dir, 0o700)


NOTE_THE_CODE = "请记下你的存档码:"


def game_files(game):
    """The files in the game's folder, without the driver's own."""
    return sorted(p.name for p in game.dir.iterdir() if not p.name.startswith("."))


# Level 1 on normal: the way to the door, and back to it from the cell where
# the door throws the player.
LEVEL1_TO_THE_DOOR = list("SSSDDDDDSDDSSAAASAAAA")
LEVEL1_KICK = list("SAAAA")


class read_only_player:
    """The game as a player who may not write the working folder. Root may
    write anywhere, so as root the game runs as nobody."""

    def __enter__(self):
        real = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", driver.DEFAULT_PROGRAM)).resolve()
        if os.geteuid() != 0:
            self.folder = None
            return str(real)
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="liguang-nobody-"))
        os.chmod(self.folder, 0o755)
        os.symlink(real.parent / "strings", self.folder / "strings")
        wrapper = self.folder / "liguang"
        wrapper.write_text(f'#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups "{real}" "$@"\n')
        wrapper.chmod(wrapper.stat().st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
        return str(wrapper)

    def __exit__(self, *exc):
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
