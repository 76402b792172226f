"""The real program under faults: killed, cut off from its input, saving
into a folder it cannot write, waiting on a version host that never answers,
with no curl to run. Only loopback addresses are ever used."""

import os
import pathlib
import platform
import random
import select
import shutil
import signal
import socket
import stat
import subprocess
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


def setUpModule():
    # The fault tests watch the game's state, its system calls and its
    # terminal through Linux's /proc, and end it through a pidfd.
    if not driver.HAS_PROC:
        raise unittest.SkipTest("the fault tests read the game's state from Linux's /proc")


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
                    player.type_code(game)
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


    def test_a_link_where_the_temporary_save_once_was_is_never_followed(self):
        with Game() as game:
            (game.dir / "victim").write_text("precious")
            os.symlink(game.dir / "victim", game.dir / "userdata.txt.tmp")
            code = sign_in(game, player.code(30, 1))
            game.key("0")
            game.wait_for(SAVED + code)
            game.wait_file("userdata.txt", code)
            self.assertEqual((game.dir / "victim").read_text(), "precious")
            self.assertFalse((game.dir / "userdata.txt").is_symlink())
            self.assertTrue((game.dir / "userdata.txt.tmp").is_symlink())
            self.assertEqual(game_files(game), ["strings", "userdata.txt", "userdata.txt.tmp", "victim"])

    def test_the_version_check_leaves_the_players_folder_as_it_was(self):
        outside = pathlib.Path(tempfile.mkdtemp(prefix="liguang-outside-"))
        try:
            def a_file(game):
                (game.dir / "data.txt").write_text("the player's own notes")

            def a_link(game):
                (outside / "target").write_text("another file of the player")
                os.symlink(outside / "target", game.dir / "data.txt")

            for what, place in [("a file named data.txt", a_file), ("a link named data.txt", a_link)]:
                with self.subTest(what), fake_programs(curl="printf '2\\r\\n'") as (path, tmp), \
                        Game(env={"PATH": path, "TMPDIR": str(tmp), "LIGUANG_HOST": "127.0.0.1:9"}) as game:
                    place(game)
                    before = {name: (game.dir / name).read_bytes() for name in game_files(game) if name != "strings"}
                    sign_in(game, answer="1")
                    # The answer was read: the newer version is announced.
                    game.wait_for("最新版本:v1.1(请前往官网更新)")
                    after = {name: (game.dir / name).read_bytes() for name in game_files(game) if name != "strings"}
                    self.assertEqual(after, before, what)
                    self.assertEqual(list(tmp.iterdir()), [], f"{what}: the private file is gone")
                    if (outside / "target").exists():
                        self.assertEqual((outside / "target").read_text(), "another file of the player")
        finally:
            shutil.rmtree(outside, ignore_errors=True)

    def test_a_version_file_that_never_ends_is_cut_off_at_once(self):
        # 64 MiB that start like a newer version's answer, then a host that
        # holds the line: only ending the download ends the wait early.
        endless = 'echo $$ > "$CURL_PID"; printf "2\\n"; head -c 67108864 /dev/zero; exec sleep 30'
        with fake_programs(curl=endless) as (path, tmp):
            pid_file = tmp.parent / "curl.pid"
            with Game(env={"PATH": path, "TMPDIR": str(tmp), "LIGUANG_HOST": "127.0.0.1:9",
                           "CURL_PID": str(pid_file)}) as game:
                player.type_code(game)
                asked = time.monotonic()
                game.type("1")
                game.wait_for(HOME, timeout=FETCH_LIMIT_S + SLACK_S + 5)
                self.assertLess(time.monotonic() - asked, FETCH_LIMIT_S / 2)
                self.assertIsNone(game.row_of("最新版本"), "a download that was cut off is no answer")
                self.assertFalse(pathlib.Path(f"/proc/{pid_file.read_text().strip()}").exists(), "curl still runs")

    def test_ctrl_c_ends_the_game_while_the_version_host_keeps_it_waiting(self):
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(8)
        try:
            with Game(env={"LIGUANG_HOST": f"127.0.0.1:{silent.getsockname()[1]}", **NO_PROXY}) as game:
                player.type_code(game)
                game.type("1")
                game.wait_for("资源加载中,请稍候...")
                pressed = time.monotonic()
                game.key("Ctrl+C")
                self.assertEqual(game.wait_exit(timeout=FETCH_LIMIT_S + SLACK_S), 128 + signal.SIGINT)
                self.assertLess(time.monotonic() - pressed, SLACK_S)
                self.assert_terminal_given_back(game, "Ctrl+C during the version check")
        finally:
            silent.close()


class Signals(unittest.TestCase):
    assert_terminal_given_back = Faults.assert_terminal_given_back

    def setUp(self):
        global ran
        ran += 1

    def assert_flags_paired(self, game, what, pushed_in_excess=0):
        pushes, pops = pushes_and_pops(game)
        self.assertGreater(pushes, 0, what)
        self.assertEqual(pushes - pops, pushed_in_excess, what)

    def test_every_signal_that_ends_the_game_gives_the_terminal_back_first(self):
        for number in (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGUSR1,
                       signal.SIGALRM, signal.SIGXCPU, signal.SIGQUIT):
            what = signal.Signals(number).name
            with self.subTest(what), Game(keyboard="kitty") as game:
                sign_in(game)
                game.signal(number)
                self.assertEqual(game.wait_exit(), 128 + number, what)
                self.assert_terminal_given_back(game, what)
                self.assert_flags_paired(game, what)

    def test_a_save_beyond_the_file_size_limit_gives_the_terminal_back(self):
        # Python, and so the driver, starts programs with SIGXFSZ ignored.
        with wrapped_game('ulimit -f 0; exec env --default-signal=XFSZ "$GAME"') as program, \
                Game(program=program) as game:
            sign_in(game)
            game.key("0")
            self.assertEqual(game.wait_exit(), 128 + signal.SIGXFSZ)
            self.assert_terminal_given_back(game, "SIGXFSZ")

    def test_a_screen_whose_reader_is_gone_ends_the_game_with_the_terminal_given_back(self):
        # liguang | head -c 10: the keys still come from the terminal.
        with wrapped_game('"$GAME" | head -c 10 > /dev/null; echo "$?" > game-ended') as program, \
                Game(program=program) as game:
            game.wait_until(lambda: game_pid(game) and state_of(game_pid(game)) == "S", what="the game waiting")
            game.type(player.code(0))
            game.type("0")
            game.wait_until(lambda: game.has_file("game-ended"), what="the game to end")
            game.wait_exit()
            self.assertTrue(game.terminal_restored(), "stty -g differs")

    @unittest.skipUnless(platform.machine() == "x86_64", "reads x86-64 system call numbers")
    def test_the_restore_gives_up_on_a_terminal_that_does_not_read(self):
        with Game(rows=40, cols=100) as game:
            sign_in(game)
            pid = sigterm_with_the_terminal_full(self, game)
            self.assertEqual(game.wait_exit(), 128 + signal.SIGTERM)
            self.assertTrue(game.terminal_restored())

    def test_killed_while_an_answer_is_typed_pops_the_keyboard_flags_once(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name), Game(keyboard="kitty") as game:
                game.wait_for(player.CODE_PROMPT)
                game.send("Qa")
                game.wait_for("Qa")
                game.signal(number)
                self.assertEqual(game.wait_exit(), 128 + number)
                self.assert_flags_paired(game, "killed while typing")
                self.assert_terminal_given_back(game, "killed while typing")

    def test_a_stop_from_outside_gives_the_terminal_back_until_the_game_continues(self):
        # The shell of a player with job control: the game stopped by
        # `kill -TSTP`, then `fg`.
        with wrapped_game('set -m; "$GAME"; read answer; fg %1') as program, \
                Game(program=program, keyboard="kitty") as game:
            sign_in(game)
            pid = game_pid(game)
            os.kill(pid, signal.SIGTSTP)
            game.wait_until(lambda: state_of(pid) == "T", what="the game to stop")
            game.settle(0.1)
            out = game.output
            self.assertGreater(out.rfind(b"\x1b[?1049l"), out.rfind(b"\x1b[?1049h"), "still on the alternate screen")
            self.assertGreater(out.rfind(b"\x1b[?25h"), out.rfind(b"\x1b[?25l"), "cursor hidden")
            self.assertEqual(terminal_mode(pid), game.file(".stty-before").strip())
            self.assert_flags_paired(game, "stopped")
            stopped_at = len(game.output)
            game.type("")
            game.wait_until(lambda: game.output.find(b"\x1b[?1049h", stopped_at) >= 0, what="the alternate screen")
            game.wait_for(HOME)
            self.assert_flags_paired(game, "continued", pushed_in_excess=1)
            # Raw mode again: one key acts at once, without Enter.
            game.key("1")
            game.wait_for("开始冒险吧!")
            game.key("Ctrl+C")
            game.wait_exit()
            self.assert_terminal_given_back(game, "after a stop")
            self.assert_flags_paired(game, "the end")

    def test_a_game_started_in_the_background_waits_to_be_brought_forward(self):
        # The shell of a player with job control: `liguang &`, then `fg`.
        with wrapped_game('set -m; "$GAME" & read answer; fg %1') as program, Game(program=program) as game:
            game.wait_until(lambda: game_pid(game) and state_of(game_pid(game)) == "T", what="the game to stop")
            game.settle(0.1)
            self.assertNotIn(b"\x1b[", game.output, "the game wrote to the terminal from the background")
            self.assertEqual(terminal_mode(game_pid(game)), game.file(".stty-before").strip())
            game.type("")
            sign_in(game)
            game.key("Ctrl+C")
            game.wait_exit()
            self.assertTrue(game.terminal_restored())


class Input(unittest.TestCase):
    def setUp(self):
        global ran
        ran += 1

    def test_what_is_typed_before_the_first_question_answers_it(self):
        # A terminal slow to answer the start-up question, and a player who
        # types the code and the answer meanwhile.
        with Game(keyboard="silent") as game:
            game.wait_until(lambda: b"\x1b[c" in game.output, what="the start-up question")
            game.send(player.code(30) + "\r0\r")
            game.wait_for(HOME)
            game.settle(0.3)
            self.assertIsNone(game.row_of(SAVED), "a key of the code was taken as the home screen's 0")
            self.assertFalse(game.has_file("userdata.txt"))
            game.key("0")
            game.wait_for(SAVED + player.code(30))

    def test_typed_ahead_part_of_the_code_is_shown_and_completed_at_the_prompt(self):
        with Game(keyboard="silent") as game:
            game.wait_until(lambda: b"\x1b[c" in game.output, what="the start-up question")
            game.send("Qx\x7f\x1a0")
            game.wait_for(player.CODE_PROMPT)
            game.wait_until(lambda: "Q0" in game.rows(), what="the typed-ahead characters at the prompt")
            game.type("00")
            game.wait_for(player.NETWORK_QUESTION)
            game.type("0")
            game.wait_for(HOME)

    def test_ctrl_z_pressed_at_the_sign_in_is_no_part_of_the_code(self):
        for keyboard in ("plain", "kitty"):
            with self.subTest(keyboard), Game(keyboard=keyboard) as game:
                game.wait_for(player.CODE_PROMPT)
                game.key("Ctrl+Z")
                code = player.code(120, 3)
                game.type(code)
                game.wait_for(player.NETWORK_QUESTION)
                game.key("Ctrl+Z")
                game.type("0")
                game.wait_for(HOME)
                game.key("0")
                game.wait_for(SAVED + code)

    def test_input_that_never_ends_a_word_ends_the_sign_in(self):
        with wrapped_game('exec "$GAME" < /dev/zero') as program, Game(program=program) as game:
            self.assertEqual(game.wait_exit(timeout=10), 1)
            self.assertIsNotNone(game.row_of("读入存档码错误,代码:0x01"))

    def test_a_long_typed_line_keeps_the_question_on_screen(self):
        with Game(rows=40, cols=100) as game:
            game.wait_for(player.CODE_PROMPT)
            game.type(game.after(player.CODE_PROMPT) + " " * 150)
            game.wait_for(player.NETWORK_QUESTION)
            game.settle(0.2)
            self.assertIsNone(game.row_of("窗口太小"))
            game.type("0")
            game.wait_for(HOME)

    def test_a_resize_while_typing_keeps_what_was_typed(self):
        with Game(rows=40, cols=100) as game:
            game.wait_for(player.CODE_PROMPT)
            code = game.after(player.CODE_PROMPT)
            game.send(code[:2])
            prompt_row = game.wait_until(lambda: code[:2] in game.rows() and game.rows().index(code[:2]),
                                         what="the typed characters")
            # Too narrow for the sign-in screen, then wide enough again.
            for cols in (20, 100):
                game.resize(40, cols)
                game.settle(0.2)
                self.assertEqual(game.row(prompt_row), code[:2], f"{cols} columns")
            game.type(code[2:])
            game.wait_for(player.NETWORK_QUESTION)
            game.type("0")
            game.wait_for(HOME)
            game.key("0")
            game.wait_for(SAVED + code)


class Terminals(unittest.TestCase):
    def setUp(self):
        global ran
        ran += 1

    def test_a_dumb_terminal_is_told_what_the_game_needs(self):
        need = "本游戏需要能显示颜色、移动光标的终端"
        for term, keyboard, goes_on in [("dumb", "silent", False), ("", "silent", False), ("dumb", "plain", True)]:
            what = f"TERM={term!r}, {keyboard}"
            with self.subTest(what), Game(env={"TERM": term}, keyboard=keyboard) as game:
                game.wait_for(need)
                if goes_on:
                    sign_in(game)
                    game.key("Ctrl+C")
                    game.wait_exit()
                else:
                    self.assertEqual(game.wait_exit(), 1, what)
                    self.assertNotIn(b"\x1b[?1049h", game.output, what)
                self.assertTrue(game.terminal_restored(), what)

    @unittest.skipUnless(platform.machine() == "x86_64", "reads x86-64 system call numbers")
    def test_a_finished_opener_is_reaped_at_once(self):
        # An opener that outlives the game's first look at it, and ends
        # while the game waits for a key.
        opener = 'echo "$1" > "$OPENED"; read line < "$GO"'
        with fake_programs(**{"xdg-open": opener}) as (path, tmp):
            opened, go = tmp / "opened", tmp / "go"
            os.mkfifo(go)
            with Game(env={"PATH": path, "LIGUANG_HOST": "127.0.0.1:9", "DISPLAY": ":0",
                           "OPENED": str(opened), "GO": str(go)}) as game:
                sign_in(game)
                pid = game_pid(game)
                game.key("G")
                game.wait_until(opened.exists, what="the opener to run")
                game.wait_until(lambda: waiting_for_a_key(pid), what="the game to wait for a key")
                with open(go, "w") as tell:
                    tell.write("end\n")
                game.wait_until(lambda: not children_of(pid), what="the opener to be reaped")
                self.assertIsNotNone(game.row_of(HOME))

    def test_help_and_version_fail_when_their_text_cannot_be_written(self):
        program = os.environ.get("LIGUANG_PROGRAM", str(driver.DEFAULT_PROGRAM))
        for option in ("--help", "--version"):
            with self.subTest(option), open("/dev/full", "w") as full:
                done = subprocess.run([program, option], stdout=full, stderr=subprocess.PIPE, timeout=10)
                self.assertEqual(done.returncode, 1)
                self.assertIn(b"No space left on device", done.stderr)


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


def pushes_and_pops(game):
    """How often the game pushed and popped the kitty keyboard flags."""
    return game.output.count(b"\x1b[>11u"), game.output.count(b"\x1b[<u")


def children_of(pid):
    return driver._children(pid)


def game_pid(game):
    """The game's process, under the driver's shell and any wrapper."""
    real = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", driver.DEFAULT_PROGRAM)).resolve()
    todo = [game.child.pid]
    while todo:
        pid = todo.pop()
        try:
            if pathlib.Path(f"/proc/{pid}/exe").resolve() == real:
                return pid
        except OSError:
            pass
        todo += children_of(pid)
    return None


def state_of(pid):
    try:
        return pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def blocked_in_write(pid):
    """Is the process asleep inside write(2)?"""
    try:
        syscall = pathlib.Path(f"/proc/{pid}/syscall").read_text().split()
    except OSError:
        return False
    return state_of(pid) == "S" and syscall[:1] == ["1"]


def sigterm_with_the_terminal_full(test, game):
    """Redraws the game on every change of size until the terminal's buffer
    is full and the game waits to write, sends SIGTERM while nothing reads,
    and waits for the game to be gone; then the terminal reads again. The
    game's process id."""
    pid = game_pid(game)
    sizes = [(game.screen.lines, game.screen.columns), (20, 30)]
    for turn in range(2000):
        game.child.setwinsize(*sizes[turn % 2])
        if blocked_in_write(pid):
            break
    test.assertTrue(blocked_in_write(pid), "the terminal never filled")
    ended = os.pidfd_open(pid)
    try:
        os.kill(pid, signal.SIGTERM)
        gone, _, _ = select.select([ended], [], [], 10)
        test.assertTrue(gone, f"the game still waits on the terminal: {where(pid)}")
    finally:
        os.close(ended)
    game.screen.resize(*sizes[0])
    return pid


def where(pid):
    """The state, system call and kernel wait of a process, for a message."""
    try:
        return " | ".join(pathlib.Path(f"/proc/{pid}/{name}").read_text().strip()
                          for name in ("status", "syscall", "wchan") if name != "status") + f" | {state_of(pid)}"
    except OSError:
        return "gone"


def waiting_for_a_key(pid):
    """Is the game asleep in poll(2) (x86-64: poll 7, ppoll 271)?"""
    try:
        syscall = pathlib.Path(f"/proc/{pid}/syscall").read_text().split()
    except OSError:
        return False
    return state_of(pid) == "S" and syscall[:1] in (["7"], ["271"])


def terminal_mode(pid):
    """stty -g of the game's terminal, read from outside."""
    with open(f"/proc/{pid}/fd/0", "rb") as tty:
        return subprocess.run(["stty", "-g"], stdin=tty, capture_output=True, text=True).stdout.strip()


class wrapped_game:
    """The game started by a shell script, as "$GAME" in it."""

    def __init__(self, body):
        self.body = body

    def __enter__(self):
        real = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", driver.DEFAULT_PROGRAM)).resolve()
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="liguang-wrapped-"))
        os.symlink(real.parent / "strings", self.folder / "strings")
        wrapper = self.folder / "liguang"
        wrapper.write_text(f'#!/bin/sh\nGAME="{real}"\n{self.body}\n')
        wrapper.chmod(0o755)
        return str(wrapper)

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)


class fake_programs:
    """Shell scripts standing in for programs the game starts, first on the
    PATH; yields the PATH and an empty private temporary folder."""

    def __init__(self, **scripts):
        self.scripts = scripts

    def __enter__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="liguang-fakes-"))
        (self.folder / "bin").mkdir()
        (self.folder / "tmp").mkdir()
        for name, body in self.scripts.items():
            script = self.folder / "bin" / name
            script.write_text(f"#!/bin/sh\n{body}\n")
            script.chmod(0o755)
        return f"{self.folder / 'bin'}:{os.environ['PATH']}", self.folder / "tmp"

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
