"""The menus in a real terminal: the control console's message box and the
two pages of announcements."""

import unittest

from driver import Game
from player import sign_in


class ControlConsole(unittest.TestCase):
    def test_untested_key_shows_the_box_over_page_1_and_each_closing_key_closes_it(self):
        with Game() as game:
            sign_in(game)
            game.key("Ctrl+E")
            game.wait_for("控制台(第1页)")
            for closing in ("Enter", "Space", "Esc"):
                with self.subTest(closing=closing):
                    game.key("4")
                    box = game.wait_for("该功能暂未实现,敬请期待!")
                    caption = game.row_of("敬请期待")
                    self.assertLess(caption, box)
                    self.assertIsNotNone(game.row_of("确定"), "the box has its OK button")
                    self.assertEqual(game.row(0), "控制台(第1页)", "the page stays behind the box")
                    game.key(closing)
                    game.wait_gone("该功能暂未实现,敬请期待!")
                    game.wait_for("2.普通模式(已选择)")
                    self.assertIsNotNone(game.row_of("4.噩梦模式(未开发)"))
            game.key("B")
            game.wait_for("请选择想要游玩的章节:")


class Announcements(unittest.TestCase):
    def test_both_pages_turn_round_and_another_key_goes_home(self):
        with Game() as game:
            sign_in(game)
            game.key("Ctrl+Z")
            game.wait_for("砾光迷阵记公告1/2")
            self.assertEqual(game.row(0), "砾光迷阵记公告1/2")
            game.wait_for("<- A 上一页 | 下一页 D ->")
            self.assertEqual(game.colour_of("砾光迷阵记公告1/2"), ("blue", "default", True),
                             "the header is bright blue")
            self.assertEqual(game.colour_of("按任意键返回首页"), ("default", "default", False))
            self.assertIsNotNone(game.row_of("祝大家2026马年快乐!"), "page 1 shows the title banner")
            for key, header in (("D", "砾光迷阵记公告2/2"), ("D", "砾光迷阵记公告1/2"),
                                ("A", "砾光迷阵记公告2/2"), ("A", "砾光迷阵记公告1/2")):
                game.key(key)
                game.wait_for(header)
                self.assertEqual(game.row(0), header)
                self.assertIsNotNone(game.row_of("按任意键返回首页"))
            game.key("X")
            game.wait_for("请选择想要游玩的章节:")
