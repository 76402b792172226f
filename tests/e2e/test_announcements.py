"""Announcement files of nothing but marks, as large as the game reads them,
on the smallest window the game's help names: each page shows cut to the
window with its footer, the keys act on it, and the game's memory stays
small."""

import os
import pathlib
import re
import subprocess
import unittest

from driver import DEFAULT_PROGRAM, Game, _children, needs_proc
from player import HOME, sign_in

HEADER = "砾光迷阵记公告1/2".encode("gbk")  # the 17 bytes of the header line
FOOTER = ("<- A 上一页 | 下一页 D ->", "按任意键返回首页")
GREETING = "祝大家2026马年快乐!"
BANNER = "◎ 新· 砾光迷阵记◎"  # the symbols padded, as most terminals draw them narrow
READ_LIMIT = 4 << 20


def smallest_window():
    """The rows and columns that --help says the game needs."""
    program = os.environ.get("LIGUANG_PROGRAM", DEFAULT_PROGRAM)
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    environment["LANG"] = "en_US.UTF-8"
    shown = subprocess.run([str(program), "--help"], capture_output=True, text=True, timeout=10, env=environment).stdout
    found = re.search(r"at least (\d+) columns and (\d+) lines", shown.replace("\n", " "))
    if not found:
        raise AssertionError("--help names no smallest window:\n" + shown)
    return int(found.group(2)), int(found.group(1))


def peak_memory_kib(game):
    """The most resident memory the game has had (VmHWM), in KiB."""
    (pid,) = _children(game.child.pid)
    status = pathlib.Path(f"/proc/{pid}/status").read_text()
    return next(int(line.split()[1]) for line in status.splitlines() if line.startswith("VmHWM:"))


class HostilePages(unittest.TestCase):
    def setUp(self):
        self.rows, self.cols = smallest_window()

    def open_announcements(self, game, first, second):
        (game.dir / "strings" / "notice1.qmz").write_bytes(HEADER + b"\n" + first)
        (game.dir / "strings" / "notice2.qmz").write_bytes(HEADER + b"\n" + second)
        game.key("Ctrl+Z")

    def assert_page(self, game, body):
        """The page shows the header, an empty line, the rows of body, an
        empty line and the footer, and nothing under it."""
        expected = [HEADER.decode("gbk"), ""] + body + [""] + list(FOOTER)
        expected += [""] * (self.rows - len(expected))
        game.wait_until(lambda: game.rows() == expected or None, what="the page:\n" + "\n".join(expected))
        self.assertIsNone(game.row_of("窗口太小"), "the page fits the window")

    @needs_proc
    def test_pages_of_d_and_of_l_fit_the_smallest_window_and_turn_and_leave(self):
        with Game(rows=self.rows, cols=self.cols) as game:
            sign_in(game)
            before = peak_memory_kib(game)
            self.open_announcements(game, b"D" * READ_LIMIT, b"L" * READ_LIMIT)
            self.assert_page(game, [""])
            game.key("D")
            self.assert_page(game, [BANNER, GREETING] * 13)
            game.key("A")
            self.assert_page(game, [""])
            game.key("X")
            game.wait_for(HOME)
            # Both pages are read whole (4 MiB each); what is drawn is a page.
            grown = peak_memory_kib(game) - before
            self.assertLess(grown, 16 << 10, f"the announcements took {grown} KiB")

    def test_a_window_made_smaller_under_a_page_shows_the_notice_and_the_page_again(self):
        with Game(rows=self.rows, cols=self.cols) as game:
            sign_in(game)
            self.open_announcements(game, b" " * READ_LIMIT, b"E" * READ_LIMIT)
            self.assert_page(game, [""] * 26)
            game.resize(self.rows - 1, self.cols)
            game.wait_for("窗口太小")
            game.resize(self.rows, self.cols)
            self.assert_page(game, [""] * 26)
            game.key("D")
            self.assert_page(game, [""])
            game.key("Enter")
            game.wait_for(HOME)


if __name__ == "__main__":
    unittest.main()
