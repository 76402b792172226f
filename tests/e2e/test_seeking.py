"""Seeking through a replay in a terminal: ] and [ to the next and previous
change of screen, Home and End, on a play of the corpus, with the status
line and the game's screen asserted after each."""

import pathlib
import unittest

from driver import FRAME_END, Game
from test_recording import ALT_OFF, ALT_ON

# Level 4 won on normal: the home screen (frame 1), the control console's
# first page (2) and the same again (3, normal chosen when it already was),
# its second page with the stories shown (4), then hidden (5), ... and the
# home screen after the win (15).
PLAY = pathlib.Path(__file__).resolve().parent.parent / "recordings" / "level4_win_normal.lgr"
FRAMES = 15


def status_row(game):
    return game.row_of("回放 ")


def at_frame(game, frame):
    """Waits for a whole frame drawn at the frame asked, paused; the game's
    rows above the status line."""
    wanted = f"回放 {frame}/{FRAMES}帧 1x 已暂停"

    def drawn():
        row = status_row(game)
        return row is not None and game.row(row).startswith(wanted) and game.output.endswith(FRAME_END)

    game.wait_until(drawn, what=wanted)
    return game.rows()[:status_row(game)]


def seek(game, key, frame):
    game.send(key)
    return at_frame(game, frame)


class Seeking(unittest.TestCase):

    def test_next_previous_start_and_end_while_paused(self):
        with Game(args=("--replay", str(PLAY))) as game:
            game.wait_for("回放 ")
            game.send(" ")
            game.wait_for("已暂停")
            start = seek(game, "\x1b[H", 1)
            self.assertIn("第二章节:暂未解锁(3/9)", start)

            first_page = seek(game, "]", 2)
            self.assertIn("2.普通模式(已选择)", first_page)
            # Frame 3 shows frame 2's screen again: the next change is 4.
            stories_shown = seek(game, "]", 4)
            self.assertIn("控制台(第2页)", stories_shown)
            self.assertIn("目前状态:显示剧情", stories_shown)
            stories_hidden = seek(game, "]", 5)
            self.assertIn("目前状态:不显示剧情", stories_hidden)

            # Back: to the start of each screen before, drawn as it was.
            self.assertEqual(seek(game, "[", 4), stories_shown)
            self.assertEqual(seek(game, "[", 2), first_page)

            end = seek(game, "\x1b[F", FRAMES)
            self.assertIn("第二章节:暂未解锁(4/9)", end)
            self.assertEqual(seek(game, "\x1b[H", 1), start)

            game.send("q")
            self.assertEqual(game.wait_exit(), 0)
            self.assertTrue(game.terminal_restored())
            self.assertGreater(game.output.rfind(ALT_OFF), game.output.rfind(ALT_ON), "still on the alternate screen")
            self.assertIn("观看者停下了回放", game.output.decode("utf-8", "replace"))


if __name__ == "__main__":
    unittest.main()
