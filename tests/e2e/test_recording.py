"""Recordings with the real program in a terminal: a play recorded with
--record and watched with --replay, every frame's hash checked by the
replay itself; the watcher's keys; and the files it refuses."""

import fcntl
import os
import pathlib
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import unittest

from driver import Game
from player import HOME, code, sign_in
from test_faults import game_pid, state_of, terminal_mode, wrapped_game

LEVEL1_WIN = "SSSDDDDDSDDSSAAASAAAA" + "SAAAA"
LEVEL7_NO_BULLET = ("SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSSDSSDDDDSS"
                    "SSSSSDDD")
NARRATION_S = 30


def start_level(game, level):
    game.key("1")
    game.wait_for("开始冒险吧!")
    game.key(str(level + 3) if level < 7 else "0")
    game.wait_for("游戏将在3秒后开始")


def play_level1_win(game):
    sign_in(game)
    start_level(game, 1)
    game.wait_for("按任意键继续游戏", timeout=NARRATION_S)
    game.key("Enter")
    game.wait_for("尝试着使用W,A,S,D控制角色进入大门吧!")
    for letter in LEVEL1_WIN:
        game.key(letter)
    game.wait_for("恭喜获得:[金币]x10", timeout=NARRATION_S)
    game.key("Enter")
    game.wait_for(HOME)
    return "恭喜获得:[金币]x10"


def play_level7_loss(game):
    sign_in(game, code(progress=6, purchases=(1, 0)))
    start_level(game, 7)
    game.wait_for("按任意键开始挑战!", timeout=NARRATION_S)
    game.key("Enter")
    game.wait_for("规则1:不要捡黄色的子弹!")
    for letter in LEVEL7_NO_BULLET:
        game.key(letter)
    game.key("Ctrl+W")
    game.wait_for("过关失败", timeout=NARRATION_S)
    game.key("Enter")
    game.wait_for(HOME)
    return "过关失败"


class Recording(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keep = pathlib.Path(tempfile.mkdtemp(prefix="liguang-recordings-"))
        cls.plays = {name: cls.record(play, name)
                     for play, name in ((play_level1_win, "level1.lgr"), (play_level7_loss, "level7.lgr"))}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.keep, ignore_errors=True)

    @classmethod
    def record(cls, play, name):
        """Plays with --record, ends with Ctrl+C; the recording's path and
        the text the play's last screen showed."""
        with Game(args=("--record", "play.lgr")) as game:
            shown = play(game)
            game.key("Ctrl+C")
            assert game.wait_exit() == 130
            assert game.terminal_restored()
            kept = cls.keep / name
            shutil.copy(game.dir / "play.lgr", kept)
        return kept, shown

    def replay(self, path, speed_ups=4, timeout=60):
        """Watches the recording with --replay at 16x; the screen text seen
        along the way, what the program told at its end, and its status."""
        with Game(args=("--replay", str(path))) as game:
            game.wait_for("回放")
            for _ in range(speed_ups):
                game.send("+")
            seen = set()
            game.on_frame = lambda: seen.update(game.rows())

            def ended():
                seen.update(game.rows())
                return game.file(".status")

            game.wait_until(ended, timeout=timeout, what="the replay's end")
            status = game.wait_exit()
            self.assertTrue(game.terminal_restored())
            self.assertFalse(game.has_file("userdata.txt"), "watching never saves")
            told = game.output.decode("utf-8", "replace")
        return seen, told, status

    def test_a_recorded_play_replays_frame_by_frame_to_where_it_was_stopped(self):
        for name, (path, shown) in self.plays.items():
            with self.subTest(name):
                self.assertEqual(path.read_bytes()[:6], b"LGREC\x01")
                seen, told, status = self.replay(path)
                self.assertTrue(any(shown in row for row in seen), shown)
                self.assertTrue(any("回放" in row and "16x" in row for row in seen))
                # Ctrl+C ended the recorded play: every frame fitted, up to
                # the last, where the recording stops.
                self.assertNotIn("不再相符", told)
                self.assertRegex(told, r"第(\d+)帧\(共\1帧\):录像到此为止,游戏还没有结束就断了")
                self.assertEqual(status, 1)

    def test_the_watcher_pauses_steps_and_stops(self):
        path, _ = self.plays["level1.lgr"]
        with Game(args=("--replay", str(path))) as game:
            game.wait_for("回放")
            game.send(" ")
            paused = game.row(game.wait_for("已暂停"))
            game.settle(0.5)
            self.assertEqual(game.row(game.row_of("已暂停")), paused, "nothing moves while paused")
            frame = int(paused.split("/")[0].split()[-1])
            game.send(".")
            game.wait_for(f"回放 {frame + 1}/")
            game.send("-")
            game.wait_for("0.5x")
            game.send("q")
            self.assertEqual(game.wait_exit(), 0)
            self.assertIn(f"第{frame + 1}帧(共", game.output.decode("utf-8", "replace"))
            self.assertTrue(game.terminal_restored())

    def test_a_recording_of_another_version_plays_while_its_frames_match(self):
        path, shown = self.plays["level1.lgr"]
        whole = path.read_bytes()
        version = whole[7:7 + whole[6]]
        older = self.keep / "older.lgr"
        older.write_bytes(whole.replace(version, b"v0.0.0", 1))
        seen, told, status = self.replay(older)
        self.assertTrue(any(shown in row for row in seen), shown)
        self.assertEqual(told.count(f"录像由 liguang v0.0.0 录制,这是 {version.decode()}"), 1, told)
        self.assertRegex(told, r"第(\d+)帧\(共\1帧\):录像到此为止")
        self.assertEqual(status, 1)

    def test_the_exit_statuses_are_the_readmes(self):
        with Game(args=("--record", "piped.lgr"), stdin=b"Q000\n0\n9\r\r") as game:
            self.assertEqual(game.wait_exit(), 0)
            piped = (game.dir / "piped.lgr").read_bytes()
        whole = self.plays["level1.lgr"][0].read_bytes()
        header = whole[:7 + whole[6] + 2]
        cases = [
            ("a play ended by the end of its input, watched to its end", piped, "", 0, "游戏结束,退出状态 0"),
            ("stopped with q", whole, "q", 0, "观看者停下了回放"),
            ("cut short in its last record", piped[:-1], "", 1, "还没有结束就断了"),
            ("no longer matching before its first frame", header + b"K\x00\x01\x02\x03\x04", "", 1, "第0帧(共1帧)"),
            ("no recording", b"some other file", "", 2, "不是本游戏的录像"),
        ]
        for what, data, keys, wanted_status, told_part in cases:
            with self.subTest(what):
                path = self.keep / "case.lgr"
                path.write_bytes(data)
                with Game(args=("--replay", str(path))) as game:
                    if keys:
                        game.wait_for("回放")
                        game.send(keys)
                    status = game.wait_exit(timeout=30)
                    told = game.output.decode("utf-8", "replace")
                    self.assertTrue(game.terminal_restored())
                self.assertEqual(status, wanted_status, told[-300:])
                self.assertIn(told_part, told)

    def test_a_recording_onto_the_saves_file_is_refused_and_nothing_is_lost(self):
        for name in ("userdata.txt", "./userdata.txt", "strings/../userdata.txt"):
            with self.subTest(name), Game(args=("--record", name)) as game:
                self.assertEqual(game.wait_exit(), 2)
                self.assertIn("这是游戏的存档文件", game.output.decode("utf-8", "replace"))
                self.assertFalse(game.has_file("userdata.txt"))

    def test_files_that_are_no_recording_of_this_game_are_refused_in_one_line(self):
        path, _ = self.plays["level1.lgr"]
        whole = path.read_bytes()
        cases = [
            ("not a recording", b"some other file", 2, "不是本游戏的录像"),
            ("a hostile length", whole[:6] + b"\xff\xff\xff\xff\x0f", 2, "录像头的版本超出范围"),
            ("no such file", None, 2, "没有这个文件"),
        ]
        for what, data, wanted_status, reason in cases:
            with self.subTest(what):
                bad = self.keep / "bad.lgr"
                bad.unlink(missing_ok=True)
                if data is not None:
                    bad.write_bytes(data)
                with Game(args=("--replay", str(bad))) as game:
                    status = game.wait_exit()
                    told = game.output.decode("utf-8", "replace").strip()
                self.assertEqual(status, wanted_status)
                self.assertIn(reason, told)
                self.assertEqual(len(told.splitlines()), 1, told)

    def test_record_and_replay_each_need_one_file_name(self):
        program = os.environ.get("LIGUANG_PROGRAM", str(pathlib.Path(__file__).resolve().parents[2] / "build" / "liguang"))
        for args in (["--record"], ["--replay"], ["--replay", "a", "b"]):
            with self.subTest(args):
                environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
                environment["LANG"] = "C.UTF-8"
                done = subprocess.run([program, *args], capture_output=True, text=True, timeout=10, env=environment)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr.splitlines()[0], f"liguang: {args[0]} 需要一个文件名")

    def test_a_recording_never_replaces_a_file_nor_follows_a_link(self):
        target = self.keep / "precious"
        target.write_text("keep me")
        for what, make in (("a file", lambda p: shutil.copy(target, p)),
                           ("a link", lambda p: os.symlink(target, p)),
                           ("a dangling link", lambda p: os.symlink(self.keep / "nowhere", p))):
            with self.subTest(what):
                with Game(args=("--record", "play.lgr")) as game:
                    make(game.dir / "play.lgr")
                    self.assertEqual(game.wait_exit(), 2)
                    self.assertIn("已有同名的文件;录像只写进新文件", game.output.decode("utf-8", "replace"))
                self.assertEqual(target.read_text(), "keep me")
                self.assertFalse((self.keep / "nowhere").exists())


ALT_ON, ALT_OFF = b"\x1b[?1049h", b"\x1b[?1049l"


def unread_input(pid):
    """The bytes typed at the game's terminal that it has not read yet."""
    with open(f"/proc/{pid}/fd/0", "rb") as tty:
        return struct.unpack("i", fcntl.ioctl(tty, termios.FIONREAD, b"\0\0\0\0"))[0]


def play_to_a_box(game):
    """G on the home screen with no browser to open: the box with the
    address, dismissed after a while."""
    sign_in(game)
    game.key("G")
    game.wait_for("打不开浏览器")
    game.settle(0.5)
    game.key("Enter")
    game.wait_gone("打不开浏览器")
    return "打不开浏览器"


class WaysThroughAReplay(unittest.TestCase):
    """Every way out of and through a replay: the status, the terminal's
    mode and screen given back, and what the watcher sees meanwhile."""

    @classmethod
    def setUpClass(cls):
        cls.keep = pathlib.Path(tempfile.mkdtemp(prefix="liguang-recordings-"))
        cls.plays = {"level1.lgr": Recording.record.__func__(cls, play_level1_win, "level1.lgr")}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.keep, ignore_errors=True)

    def assert_given_back(self, game, what):
        self.assertTrue(game.terminal_restored(), f"{what}: stty -g differs")
        out = game.output
        self.assertGreater(out.rfind(ALT_OFF), out.rfind(ALT_ON), f"{what}: still on the alternate screen")

    def watch(self, action, wanted_status, **options):
        path, _ = self.plays["level1.lgr"]
        with Game(args=("--replay", str(path)), **options) as game:
            action(game)
            status = game.wait_exit()
            self.assertEqual(status, wanted_status)
            self.assert_given_back(game, "the end")
            return game.output.decode("utf-8", "replace")

    def test_each_way_out_gives_the_terminal_back_with_its_status(self):
        def press(keys):
            def action(game):
                game.wait_for("回放 1/")
                game.send(keys)
            return action

        def signalled(number):
            def action(game):
                game.wait_for("回放 1/")
                game.signal(number)
            return action

        cases = [
            ("q", press("q"), 0, {}),
            ("Ctrl+C, as q", press("\x03"), 0, {}),
            ("SIGTERM", signalled(signal.SIGTERM), 128 + signal.SIGTERM, {}),
            ("SIGHUP", signalled(signal.SIGHUP), 128 + signal.SIGHUP, {}),
            ("q under the kitty protocol, split across reads", self.split_kitty_q, 0, {"keyboard": "kitty"}),
            ("q under the size notice it starts in", self.q_under_the_notice, 0, {"rows": 12, "cols": 60}),
        ]
        for what, action, status, options in cases:
            with self.subTest(what):
                told = self.watch(action, status, **options)
                if status == 0:
                    self.assertIn("观看者停下了回放", told)

    @staticmethod
    def split_kitty_q(game):
        game.wait_for("回放 1/")
        game.send(" ")
        game.wait_for("已暂停")
        game.send(b"\x1b[11")
        pid = game_pid(game)
        game.wait_until(lambda: unread_input(pid) == 0, what="the game to read the first piece")
        game.send(b"3u")

    @staticmethod
    def q_under_the_notice(game):
        game.wait_for("窗口太小")
        game.send("+")
        game.send("q")

    def test_a_resize_is_followed_and_a_window_grown_back_drawn_whole(self):
        def action(game):
            game.wait_for("回放 1/")
            game.send(" ")
            game.wait_for("已暂停")
            paused = game.rows()
            game.resize(12, 60)
            game.wait_for("窗口太小")
            game.resize(40, 100)
            game.wait_for("已暂停")
            self.assertEqual(game.rows(), paused, "the replay drawn whole again")
            game.send("q")

        self.watch(action, 0)

    def test_a_stop_and_fg_take_the_terminal_back_and_draw_the_replay_again(self):
        path, _ = self.plays["level1.lgr"]
        with wrapped_game('set -m; "$GAME" "$@"; read answer; fg %1') as program, \
                Game(program=program, args=("--replay", str(path))) as game:
            game.wait_for("回放 1/")
            game.send(" ")
            game.wait_for("已暂停")
            paused = game.rows()
            pid = game_pid(game)
            os.kill(pid, signal.SIGTSTP)
            game.wait_until(lambda: state_of(pid) == "T", what="the replay to stop")
            game.settle(0.1)
            self.assertGreater(game.output.rfind(ALT_OFF), game.output.rfind(ALT_ON), "still on the alternate screen")
            self.assertEqual(terminal_mode(pid), game.file(".stty-before").strip(), "not cooked while stopped")
            stopped_at = len(game.output)
            game.type("")
            game.wait_until(lambda: game.output.find(ALT_ON, stopped_at) >= 0, what="the alternate screen")
            game.wait_for("已暂停")
            self.assertEqual(game.rows(), paused, "the replay drawn again as it stood")
            # Raw mode again: q acts at once, without Enter.
            game.send("q")
            self.assertEqual(game.wait_exit(), 0)
            self.assert_given_back(game, "after a stop")


class RecordedBox(unittest.TestCase):
    def test_a_recorded_box_shows_for_its_time_and_holds_nothing(self):
        keep = pathlib.Path(tempfile.mkdtemp(prefix="liguang-recordings-"))
        try:
            no_browser = {"DISPLAY": "", "WAYLAND_DISPLAY": "", "BROWSER": ""}
            with Game(args=("--record", "box.lgr"), env=no_browser) as game:
                play_to_a_box(game)
                game.key("Ctrl+C")
                self.assertEqual(game.wait_exit(), 130)
                shutil.copy(game.dir / "box.lgr", keep / "box.lgr")
            with Game(args=("--replay", str(keep / "box.lgr"))) as game:
                game.wait_for("打不开浏览器", timeout=30)
                # Nobody presses a key: the box goes as it went in the play.
                game.wait_gone("打不开浏览器", timeout=30)
                game.wait_until(lambda: game.file(".status"), timeout=30, what="the replay's end")
                self.assertEqual(game.wait_exit(), 1)
                self.assertIn("录像到此为止", game.output.decode("utf-8", "replace"))
        finally:
            shutil.rmtree(keep, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
