"""The terminal edition under the faults of a second adversarial round: a
terminal that stopped reading, a stop the kernel drops, kitty keys held
across a typed answer, a window changed and back, the clock under the size
notice, keys in pieces or in a GBK locale, a version host's error page, a
late answer of the terminal."""

import os
import pathlib
import platform
import signal
import unittest

import driver
from driver import FRAME_BEGIN, FRAME_END, Game
import player
from player import HOME, sign_in
from test_faults import (fake_programs, game_pid, pushes_and_pops, sigterm_with_the_terminal_full, state_of,
                         terminal_mode, where as where_in_kernel)
from test_level1 import where
from test_terminal import gbk_locale, hold_until

ALT_ON, ALT_OFF = b"\x1b[?1049h", b"\x1b[?1049l"
CURSOR_HIDDEN, CURSOR_SHOWN = b"\x1b[?25l", b"\x1b[?25h"
CONTROL_PAGE1 = "控制台(第1页)"
COMING_SOON = "该功能暂未实现,敬请期待!"
SHOP = "嘟噜的良心商店-童叟无欺"


def setUpModule():
    if not driver.HAS_PROC:
        raise unittest.SkipTest("the fault tests read the game's state from Linux's /proc")


def undone(out, on, off):
    """Is the mode `on` still set at the end of out (set and never reset)?"""
    return out.rfind(on) > out.rfind(off)


def shown_characters(game):
    return sum(len(row.replace(" ", "")) for row in game.rows())


def hold_chord(game, letter, shown):
    """Holds Ctrl+letter under the kitty protocol until the screen shows text."""
    game.send(Game.kitty("Ctrl") + Game.kitty(letter, ctrl=True))
    game.wait_for(shown)
    game.send(Game.kitty(letter, "release", ctrl=True) + Game.kitty("Ctrl", "release"))


def to_level1(game):
    """Signs in and plays to level 1's grid, the player at (1, 1)."""
    sign_in(game)
    game.key("1")
    game.wait_for("第一关:初探矩阵(冒险中)")
    game.key("4")
    game.wait_for("按任意键继续游戏", timeout=20)
    game.key("Enter")
    game.wait_until(lambda: where(game, "我") == [(1, 1)], what="the player at (1, 1)")


class WaysOut(unittest.TestCase):
    @unittest.skipUnless(platform.machine() == "x86_64", "reads x86-64 system call numbers")
    def test_sigterm_while_the_terminal_does_not_read_still_restores_it(self):
        with Game(rows=40, cols=100) as game:
            sign_in(game)
            pid = sigterm_with_the_terminal_full(self, game)
            self.assertEqual(game.wait_exit(), 128 + signal.SIGTERM, where_in_kernel(pid))
            self.assertTrue(game.terminal_restored())
            out = game.output
            for on, off, what in ((ALT_ON, ALT_OFF, "the alternate screen"),
                                  (FRAME_BEGIN, FRAME_END, "a synchronized update"),
                                  (CURSOR_HIDDEN, CURSOR_SHOWN, "the hidden cursor")):
                self.assertFalse(undone(out, on, off), f"{what} is left set")

    def test_a_stop_the_kernel_drops_keeps_the_games_terminal(self):
        # The game's group is orphaned (its shell is the session leader and
        # does no job control, as under `tmux new liguang`): no shell could
        # continue it, so the kernel drops the stop.
        with Game(keyboard="kitty") as game:
            sign_in(game)
            pid = game_pid(game)
            stopped_at = len(game.output)
            os.kill(pid, signal.SIGTSTP)
            game.wait_until(lambda: game.output.find(ALT_OFF, stopped_at) >= 0, what="the terminal given back")
            game.wait_until(lambda: undone(game.output, ALT_ON, ALT_OFF), what="the alternate screen again")
            game.wait_for(HOME)
            self.assertNotEqual(state_of(pid), "T")
            self.assertNotEqual(terminal_mode(pid), game.file(".stty-before").strip(), "cooked mode")
            pushes, pops = pushes_and_pops(game)
            self.assertEqual(pushes - pops, 1, "the keyboard flags pushed again")
            # Raw mode: one key acts at once, without Enter.
            hold_until(game, "1", lambda: game.row_of("开始冒险吧!"), "the level select")
            game.key("Ctrl+C")
            game.wait_exit()
            self.assertTrue(game.terminal_restored())


class KittyKeys(unittest.TestCase):
    def test_a_key_held_when_the_flags_are_popped_is_not_held_after_the_answer(self):
        with Game(keyboard="kitty") as game:
            code = sign_in(game)
            hold_chord(game, "e", CONTROL_PAGE1)
            # T asks for a new sign-in; its release comes while the flags
            # are popped, in the encoding that cannot tell it.
            game.send(Game.kitty("t"))
            game.wait_for(player.CODE_PROMPT)
            game.type(code)
            game.wait_for(player.NETWORK_QUESTION)
            game.type("0")
            game.wait_for(HOME)
            hold_chord(game, "e", CONTROL_PAGE1)
            answered = (lambda: game.row_of(COMING_SOON) is not None or game.row_of(player.CODE_PROMPT) is not None)
            hold_until(game, "x", answered, "the answer to X")
            self.assertIsNone(game.row_of(player.CODE_PROMPT), "the sign-in ran again")
            self.assertIsNotNone(game.row_of(COMING_SOON))


class Window(unittest.TestCase):
    def test_a_window_changed_and_back_before_the_game_looks_is_drawn_again(self):
        with Game(rows=40, cols=100) as game:
            sign_in(game)
            game.settle(0.2)
            # The terminal cut its screen for the small window.
            game.child.setwinsize(20, 30)
            game.child.setwinsize(40, 100)
            game.screen.erase_in_display(2)
            game.wait_for(HOME)

    def test_no_time_of_a_narration_passes_under_the_size_notice(self):
        with Game(rows=40, cols=100) as game:
            sign_in(game)
            game.key("1")
            game.wait_for("开始冒险吧!")
            game.key("4")
            game.wait_for("你重重摔落在地上", timeout=8)
            before = shown_characters(game)
            # Narrower than the line typed so far: the notice at once.
            game.resize(12, 14)
            game.wait_for("窗口太小")
            # Held under the notice: nothing is written meanwhile. At 30 ms a
            # byte, a schedule that ran on would be 25 characters ahead.
            game.settle(quiet=1.5)
            game.resize(40, 100)
            game.wait_gone("窗口太小")
            frames = game.output.count(FRAME_END)
            game.wait_until(lambda: game.output.count(FRAME_END) >= frames + 3, what="three frames more")
            game.poll()
            self.assertLess(shown_characters(game) - before, 12, game.text())


class Keys(unittest.TestCase):
    def test_an_arrow_split_across_reads_is_one_key(self):
        with Game() as game:
            to_level1(game)
            for key, cell in (("S", (2, 1)), ("S", (3, 1)), ("S", (4, 1))):
                game.key(key)
                game.wait_until(lambda: where(game, "我") == [cell], what=f"the player at {cell}")
            # Left arrow, its Esc in one read and the rest in the next.
            game.send(b"\x1b")
            game.settle(quiet=0.15)
            game.send(b"[D")
            game.settle(0.5)
            self.assertEqual(where(game, "我"), [(4, 1)], "the arrow moved the player")
            game.key("D")
            game.wait_until(lambda: where(game, "我") == [(4, 2)], what="D to move the player right")

    def test_a_gbk_character_is_no_letter_key(self):
        with Game(locale="zh_CN.GBK", env=gbk_locale(self)) as game:
            sign_in(game)
            # 萐: its trail byte is S, which opens the shop.
            game.send("萐".encode("gbk"))
            game.settle(0.5)
            self.assertIsNone(game.row_of(SHOP))
            self.assertIsNotNone(game.row_of(HOME))
            game.key("S")
            game.wait_for(SHOP)


class VersionCheck(unittest.TestCase):
    def test_only_a_download_that_curl_ends_well_is_an_answer(self):
        # What the host sends is "2", a newer version, every time.
        cases = [
            ("a 404 page whose body is 2", 'for a; do [ "$a" = --fail ] && exit 22; done; printf "2\\r\\n"', False),
            ("cut off after its first line", 'printf "2\\r\\n"; exit 28', False),
            ("a whole version file", 'printf "2\\r\\n"', True),
        ]
        for what, curl, announced in cases:
            with self.subTest(what), fake_programs(curl=curl) as (path, tmp), \
                    Game(env={"PATH": path, "TMPDIR": str(tmp), "LIGUANG_HOST": "127.0.0.1:9"}) as game:
                sign_in(game, answer="1")
                game.settle(0.3)
                self.assertEqual(game.row_of("最新版本:v1.1(请前往官网更新)") is not None, announced, what)


def asleep_in(pid, calls):
    """Is the process asleep in one of these system calls (x86-64 numbers)?"""
    try:
        syscall = pathlib.Path(f"/proc/{pid}/syscall").read_text().split()
    except OSError:
        return False
    return state_of(pid) == "S" and syscall[:1] in [[str(number)] for number in calls]


class LateAnswers(unittest.TestCase):
    @unittest.skipUnless(platform.machine() == "x86_64", "reads x86-64 system call numbers")
    def test_a_late_cursor_position_answer_is_neither_shown_nor_typed(self):
        # A terminal slow to answer: the symbol's question is answered only
        # once the code prompt shows.
        with Game(keyboard="silent") as game:
            game.wait_for(player.CODE_PROMPT)
            code = game.after(player.CODE_PROMPT)
            # The game waits for the typed code (read 0, poll 7, ppoll 271).
            pid = game_pid(game)
            game.wait_until(lambda: asleep_in(pid, (0, 7, 271)), what="the game to wait for the code")
            game.send(b"\x1b[1;2R")
            game.settle(0.3)
            self.assertNotIn("1;2R", game.text())
            self.assertNotIn("^[", game.text())
            game.type(code)
            game.wait_for(player.NETWORK_QUESTION)
            game.type("0")
            game.wait_for(HOME)
            game.key("0")
            game.wait_for(player.SAVED + code)


if __name__ == "__main__":
    unittest.main()
