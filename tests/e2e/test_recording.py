"""Recordings with the real program in a terminal: a play recorded with
--record and watched with --replay, every frame's hash checked by the
replay itself; the watcher's keys; and the files it refuses."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

from driver import Game
from player import HOME, code, sign_in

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
                self.assertNotIn("no longer matches", told)
                self.assertRegex(told, r"frame (\d+) of \1: the recording stops here, cut short")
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
            self.assertIn(f"frame {frame + 1} of", game.output.decode("utf-8", "replace"))
            self.assertTrue(game.terminal_restored())

    def test_files_that_are_no_recording_of_this_game_are_refused_in_one_line(self):
        path, _ = self.plays["level1.lgr"]
        whole = path.read_bytes()
        version = whole[7:7 + whole[6]]
        cases = [
            ("not a recording", b"some other file", 2, "not a recording of this game"),
            ("another version", whole.replace(version, b"v0.0.0", 1), 2,
             "frame 0 of"),
            ("a hostile length", whole[:6] + b"\xff\xff\xff\xff\x0f", 2, "out of range"),
        ]
        for what, data, wanted_status, reason in cases:
            with self.subTest(what):
                bad = self.keep / "bad.lgr"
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
                    self.assertIn("a file of that name exists", game.output.decode("utf-8", "replace"))
                self.assertEqual(target.read_text(), "keep me")
                self.assertFalse((self.keep / "nowhere").exists())


if __name__ == "__main__":
    unittest.main()
