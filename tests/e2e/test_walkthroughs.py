"""Walkthroughs of the real program: every level won once on every
difficulty where single key presses can win it (level 6 on hard cannot be
won at all), from a save code typed at the sign-in; level 5 blown up with
the gun; and the sign-in's errors and the control console's settings as a
player meets them."""

import concurrent.futures
import unittest

from driver import Game
import player
from player import HOME, code, sign_in

EASY, NORMAL, HARD = 1, 2, 3
AWARD = "恭喜获得:[金币]x10"
CONTINUE = "按任意键继续游戏"
# Narrations are typed at 30 ms a byte, under the sanitizers a little slower.
NARRATION_S = 40

played = 0


def tearDownModule():
    print(f"\nwalkthroughs: {played} played")


def keys(*presses):
    """Single key presses, one a letter or digit, in order."""
    return ("keys", [key for group in presses for key in group])


def until(text):
    return ("wait", text)


def narration(first_line):
    """A narration that ends in "按任意键继续游戏": read it, then go on."""
    return [("wait", first_line), ("wait", CONTINUE), ("keys", ["Enter"])]


# Each level's winning ways: the save code's record to start from (the
# level next to clear by default), the steps from the level's first screen
# to the key that wins, the first line of the success narration, the
# achievement flags the save then holds, any step between that line and the
# award, the award and its coins when not the usual 10, and whether chapter
# 1 is then cleared.
LEVEL1_TO_THE_DOOR = "SSSDDDDDSDDSSAAASAAAA"
LEVEL1_NORMAL = {
    "steps": [keys(LEVEL1_TO_THE_DOOR), until("你没有钥匙打不开门,钥匙就在地图的某个角落,加油!"), keys("SAAAA")],
    "first_line": "你生气极了,觉得自己被门戏弄了,你一脚向门踹去",
}
LEVEL2_DOWN_COLUMN_1 = [keys("SSSSSSSS"), *narration("你发现了有几堵墙的颜色不正常!")]

LEVEL3_TO_CANDY = "SS"
LEVEL3_CANDY_TO_STONE = "SDDSSDSDDSSAAAASA"
LEVEL3_TO_PRESS_SPOT = "DD"  # (1,3): from here every D counts towards opening (1,4)
LEVEL3_HIDDEN_WAY_TO_MONSTER = "DDDSSAAAASSDSSSSAASA"
LEVEL3_HIDDEN_WAY_TO_FLOWERS = "DDDSSAAAASSDDDSDDDD"
LEVEL3_FLOWERS_TO_MONSTER = "AAAASSSAAAASA"
LEVEL3_RIGHT_CODE = "你输完密码,石头上突然出现一条裂痕,你掉了下去"
# Row 1 of level 3's map (the fourth row of the screen) with the player by
# the wall that the presses open.
LEVEL3_BESIDE = "墙  我  墙      墙墙门墙"
LEVEL3_SHUT = "墙    我墙      墙墙门墙"
LEVEL3_OPEN = "墙    我        墙墙门墙"
LEVEL3_MOST_PRESSES = 9


def read_the_hard_code(game):
    """On hard the door code is 1, the number of presses that opens the wall,
    then the number of flowers, both drawn at random. Each D is a step back
    onto the spot, so every press shows on the screen until the wall opens;
    the flowers tell their number in the header. Types the code."""
    for presses in range(1, LEVEL3_MOST_PRESSES + 1):
        game.key("A")
        game.wait_for(LEVEL3_BESIDE)
        game.key("D")
        shown = game.wait_until(lambda: "open" if game.row_of(LEVEL3_OPEN) is not None
                                else "shut" if game.row_of(LEVEL3_SHUT) is not None else None,
                                what="the spot by the wall")
        if shown == "open":
            break
    else:
        raise AssertionError(f"the wall stayed shut after {LEVEL3_MOST_PRESSES} presses:\n{game.text()}")
    game.key("D")
    run_steps(game, [keys(LEVEL3_HIDDEN_WAY_TO_FLOWERS)])
    flowers = game.after("你在地上发现了").split("朵小花")[0]
    run_steps(game, [keys(LEVEL3_FLOWERS_TO_MONSTER), until("一个显示屏凭空出现:请输入密码!")])
    game.type(f"1{presses}{flowers}")


LEVEL5_WAY_OUT = "在你的不懈努力下,终于找到了这个矩阵的出口"
# Just above the monster's column, and one step down it, which wakes it.
LEVEL5_TO_TRIGGER = "DDDDDDSSDSDDS"
# Down through the fake wall to the flashlight, up to the key and on to the
# door, the monster asleep all the way.
LEVEL5_BY_THE_DOOR = {
    "steps": [keys("SSSSSSS", "WWDDWWDWDDDWWDDD",
                   "AAASSDSDDWDWDWDDDDSSSSDDDWWWDDDDDSSSDDWWDDWW")],
    "first_line": LEVEL5_WAY_OUT,
}

LEVEL6_TO_ROW_8 = "SSSDSSDSS"
# The last frame of the elevator ride, which has no narration: the player in
# the cabin three rows down the shaft, under the row of the map's walls.
LEVEL6_IN_THE_CABIN = " " * 22 + "墙我墙"

# Through the maze to the yellow bullet, which turns the ammunition
# negative, on into column 21, which wakes the boss, down to two rows above
# it, and the one shot, whose move brings it within reach.
LEVEL7_OVERFLOW = {
    "code": {"progress": 6, "purchases": (1, 0)},
    "steps": [keys("SSSDDDSDDDDSDSSDSDSDDSDSDSSDDDDWDSDSDSD"),
              until("原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)"),
              keys("SDSDD"), until("规则3:不要攻击boss!"), keys("DDDSSS"), ("keys", ["Ctrl+S"])],
    "first_line": "正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大",
    "award": "恭喜获得:[金币]x20",
    "coins": 20,
    "cleared": True,
}
WAYS = {
    (1, EASY): {
        "steps": [keys(LEVEL1_TO_THE_DOOR), until("你没有钥匙打不开门,钥匙就在地图的某个角落,加油!"),
                  keys("DDDDWDDDWWWWWW"), until("钥匙:我先溜了,再见~~~"),
                  keys("SSSSSSAAAWAAAA"), until("钥匙:还想抓住我?没门!!!!!"),
                  keys("DDDDSSAAAA")],
        "first_line": "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向",
    },
    (1, NORMAL): LEVEL1_NORMAL,
    (1, HARD): LEVEL1_NORMAL,
    (2, EASY): {
        "steps": [keys("W"), *narration("你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到"),
                  keys("T"), *narration("因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了"), keys("D")],
        "first_line": "你发现墙上有一个洞,你钻了过去,眼前豁然开朗",
    },
    (2, NORMAL): {
        "steps": [*LEVEL2_DOWN_COLUMN_1,
                  keys("T"), *narration("因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了"), keys("D")],
        "first_line": "你发现墙上有一个洞,你钻了过去,眼前豁然开朗",
    },
    (2, HARD): {
        "steps": [*LEVEL2_DOWN_COLUMN_1, until("任务2:不要向右走!(提示:和MC指令有关)"),
                  keys("KILL"), *narration("你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了"),
                  until("任务3:不要进门!"), keys("S")],
        "first_line": "作为一个细心的小盆友,你发现规则的颜色不对!",
        "before_award": [until("通关成功,按任意键回到首页"), ("keys", ["Enter"])],
    },
    (3, EASY): {
        "steps": [keys(LEVEL3_TO_CANDY), *narration("你发现了一颗糖果,你觉得应该挺好吃的,"),
                  keys(LEVEL3_CANDY_TO_STONE), until("请输入密码"), ("type", "713")],
        "first_line": LEVEL3_RIGHT_CODE,
    },
    (3, NORMAL): {
        "steps": [keys(LEVEL3_TO_PRESS_SPOT + "D" * 7 + LEVEL3_HIDDEN_WAY_TO_MONSTER),
                  until("一个显示屏凭空出现:请输入密码!"), ("type", "371")],
        "first_line": LEVEL3_RIGHT_CODE,
    },
    (3, HARD): {
        "steps": [keys(LEVEL3_TO_PRESS_SPOT), ("play", read_the_hard_code)],
        "first_line": LEVEL3_RIGHT_CODE,
    },
    (4, EASY): {
        "steps": [keys("113"), until("慢慢靠近的墙壁似乎停下了......"), keys("AAAAAAAA")],
        "first_line": "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......",
    },
    (4, NORMAL): {
        "steps": [keys("DDE2AK")],
        "first_line": "你开始和发表离谱言论的铎叔争论,但他坚持不听",
        "achievements": (1, 0, 0),
    },
    (4, HARD): {
        "steps": [keys("DDXXXXX")],
        "first_line": "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去",
    },
    (5, EASY): LEVEL5_BY_THE_DOOR,
    (5, NORMAL): LEVEL5_BY_THE_DOOR,
    (5, HARD): {
        # The key lies where the monster wakes. Its jumps over the player dig
        # rows 4 and 5 open towards the door; the player steps after it, never
        # where it lands, and climbs to the door past (2,28), which the key
        # opened.
        "steps": [keys(LEVEL5_TO_TRIGGER), until("你发现了一只怪物,怪物也发现了你..."),
                  keys("DSDSDWDDDDDDWDDDDWDDSDDWDDWDWW")],
        "first_line": LEVEL5_WAY_OUT,
        "achievements": (0, 1, 0),
    },
    # On hard the monster's spikes wall the elevator off for good, so level 6
    # has no winning way there.
    (6, EASY): {
        "steps": [keys(LEVEL6_TO_ROW_8 + "D" * 9 + "S")],
        "first_line": LEVEL6_IN_THE_CABIN,
    },
    (6, NORMAL): {
        "steps": [keys("DDDDWDDDSSAS")],
        "first_line": LEVEL6_IN_THE_CABIN,
    },
    (7, EASY): LEVEL7_OVERFLOW,
    (7, NORMAL): LEVEL7_OVERFLOW,
    (7, HARD): LEVEL7_OVERFLOW,
}

LEVEL_NAMES = {1: "第一关:初探矩阵", 2: "第二关:千万别手欠!", 3: "第三关:我的密码!", 4: "第四关:两面夹击",
               5: "第五关:天黑请闭眼", 6: "第六关:防不胜防!", 7: "第七关:千万别手欠2(boss!)"}
MODE_NAMES = {EASY: "简单模式", NORMAL: "普通模式", HARD: "困难模式"}


def choose(game, difficulty, hide_story):
    """Sets the difficulty and the stories in the control console."""
    game.key("Ctrl+E")
    game.wait_for("控制台(第1页)")
    game.key(str(difficulty))
    game.wait_for(f"{difficulty}.{MODE_NAMES[difficulty]}(已选择)")
    game.key("D")
    game.wait_for("控制台(第2页)")
    game.key("1" if hide_story else "0")
    game.wait_for("目前状态:不显示剧情" if hide_story else "目前状态:显示剧情")
    game.key("B")
    game.wait_for(HOME)


def start_level(game, level):
    game.key("1")
    game.wait_for("开始冒险吧!")
    game.key(str(level + 3) if level < 7 else "0")
    game.wait_for("游戏将在3秒后开始")


def run_steps(game, steps):
    for kind, what in steps:
        if kind == "keys":
            for key in what:
                game.key(key)
        elif kind == "type":
            game.type(what)
        elif kind == "play":
            what(game)
        else:
            game.wait_for(what, timeout=NARRATION_S)


def walk_through(level, difficulty):
    """Plays one winning way; returns what the player saw and kept."""
    way = WAYS[(level, difficulty)]
    award = way.get("award", AWARD)
    seen = {}
    with Game() as game:
        typed = sign_in(game, code(**way.get("code", {"progress": level - 1})))
        choose(game, difficulty, hide_story=True)
        start_level(game, level)
        seen["banner"] = [game.row(game.wait_for(LEVEL_NAMES[level])),
                          game.row(game.wait_for("当前难度:"))]
        run_steps(game, way["steps"])
        seen["first line"] = game.row(game.wait_for(way["first_line"], timeout=NARRATION_S))
        run_steps(game, way.get("before_award", []))
        game.wait_for(award, timeout=NARRATION_S)
        seen["award"] = game.row(game.row_of(award))
        seen["award colour"] = game.colour_of(award)
        seen["saved"] = game.file("userdata.txt")
        game.key("Enter")
        game.wait_for(HOME)
        seen["first chapter"] = game.colour_of("第一章节:矩阵探秘(")
        seen["first chapter line"] = game.row(game.row_of("第一章节:矩阵探秘("))
        seen["chapter line"] = game.row(game.wait_for("第二章节:暂未解锁("))
        seen["typed"] = typed
    return seen


def blow_up_level_5(difficulty):
    """Level 5 with the energy gun: the shot at the woken monster and the
    explosion after it; returns what the player saw and kept."""
    seen = {}
    with Game() as game:
        sign_in(game, code(0, 4, purchases=(1, 0)))
        choose(game, difficulty, hide_story=True)
        start_level(game, 5)
        game.wait_for("看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!", timeout=10)
        run_steps(game, [keys(LEVEL5_TO_TRIGGER), until("你发现了一只怪物,怪物也发现了你..."),
                         ("keys", ["Ctrl+S"]), until("光"), keys("B")])
        # The blast is on screen for about a second: look for it in what the
        # program wrote, so a slow machine cannot miss it.
        blast_row = ("炸" * 30).encode()
        game.wait_until(lambda: blast_row in game.output, what="the blast")
        game.wait_for("你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞", timeout=NARRATION_S)
        seen["blast rows"] = game.output.count(blast_row)
        game.wait_for(AWARD, timeout=NARRATION_S)
        seen["narration"] = game.rows()[:3]
        seen["saved before"] = game.file("userdata.txt")
        game.key("Enter")
        game.wait_for(HOME)
        seen["chapter line"] = game.row(game.wait_for("第二章节:暂未解锁("))
        game.key("0")
        game.wait_until(lambda: game.file("userdata.txt"), what="the save")
        seen["saved at home"] = game.file("userdata.txt")
    return seen


class Walkthroughs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The plays are independent programs, so they run side by side.
        cls.pool = concurrent.futures.ThreadPoolExecutor(max_workers=len(WAYS) + 1)
        cls.plays = {way: cls.pool.submit(walk_through, *way) for way in WAYS}
        cls.blown_up = cls.pool.submit(blow_up_level_5, EASY)

    @classmethod
    def tearDownClass(cls):
        cls.pool.shutdown()

    def test_every_level_won_on_every_difficulty(self):
        global played
        for (level, difficulty), future in self.plays.items():
            with self.subTest(level=level, difficulty=MODE_NAMES[difficulty]):
                way = WAYS[(level, difficulty)]
                seen = future.result()
                played += 1
                self.assertEqual(seen["banner"][0], LEVEL_NAMES[level])
                self.assertEqual(seen["banner"][1].split()[0], "当前难度:" + MODE_NAMES[difficulty])
                self.assertEqual(seen["first line"], way["first_line"])
                self.assertEqual(seen["award"], way.get("award", AWARD))
                # pyte keeps the bold of an earlier bright colour, so only the hue is told.
                self.assertEqual(seen["award colour"][0], "brown")  # dark yellow
                achievements = way.get("achievements", (0, 0, 0))
                purchases = way.get("code", {}).get("purchases", (0, 0))
                saved = code(way.get("coins", 10), level, achievements, purchases)
                self.assertEqual(seen["saved"], saved)
                self.assertEqual(seen["chapter line"], f"第二章节:暂未解锁({level}/9)")
                if way.get("cleared"):
                    self.assertEqual(seen["first chapter line"], "第一章节:矩阵探秘(已通关)")
                    self.assertEqual(seen["first chapter"], ("green", "default", True))
                else:
                    self.assertEqual(seen["first chapter line"], "第一章节:矩阵探秘(冒险中)")
                    self.assertEqual(seen["first chapter"], ("red", "default", True))

    def test_the_gun_blows_level_5_up_without_clearing_it(self):
        global played
        seen = self.blown_up.result()
        played += 1
        self.assertEqual(seen["blast rows"], 10, "the whole 10-row maze blown up")
        self.assertEqual(seen["narration"], ["你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞",
                                             "恭喜该名二周目玩家获得成就:['钞'能力的力量!]", "已对玩家发送金币奖励"])
        # The coins and the achievement are kept in memory until the player saves.
        self.assertIsNone(seen["saved before"])
        self.assertEqual(seen["chapter line"], "第二章节:暂未解锁(4/9)")
        self.assertEqual(seen["saved at home"], code(10, 4, (0, 0, 1), (1, 0)))


class SignInErrors(unittest.TestCase):
    def test_what_a_mistyped_code_does(self):
        data_error = "读入数据错误,请检查你的输入"
        code_error = "读入存档码错误,代码:0x01"
        cases = [
            # typed, data errors shown, ends with status 1, the home screen's
            # second chapter line when it goes on
            (code(50, 2)[:2] + "x1", 1, False, "第二章节:暂未解锁(2/9)"),
            (code(50, 2)[:3] + "z", 1, False, "第二章节:暂未解锁(2/9)"),
            (code(50, 2)[:1] + "9" + code(50, 2)[2:], 0, True, None),
            (code(50, 2)[:1], 2, True, None),
            ("?c00", 0, False, "第二章节:暂未解锁(3/9)"),
        ]
        for typed, data_errors, fatal, chapter in cases:
            with self.subTest(typed=typed), Game() as game:
                game.wait_for(player.CODE_PROMPT)
                game.type(typed)
                if fatal:
                    self.assertEqual(game.wait_exit(), 1)
                    self.assertIsNotNone(game.row_of(code_error))
                    self.assertTrue(game.terminal_restored())
                else:
                    game.wait_for(player.NETWORK_QUESTION, timeout=5)
                    self.assertIsNone(game.row_of(code_error))
                self.assertEqual(sum(data_error in row for row in game.rows()), data_errors)
                if data_errors and not fatal:
                    self.assertEqual(game.colour_of(data_error), ("red", "default", True))
                if chapter:
                    game.type("0")
                    game.wait_for(HOME)
                    self.assertIsNotNone(game.row_of(chapter))


class ControlConsole(unittest.TestCase):
    def test_hidden_stories_and_easy_mode_change_level_1(self):
        for hide_story in (False, True):
            with self.subTest(hide_story=hide_story), Game() as game:
                sign_in(game)
                choose(game, EASY, hide_story)
                start_level(game, 1)
                self.assertIsNotNone(game.row_of("当前难度:简单模式"))
                self.assertIsNotNone(game.row_of("综合难度:1.0 坑人指数:0.5"))
                if not hide_story:
                    game.wait_for("你重重摔落在地上", timeout=10)
                    game.key("Ctrl+Z")
                    game.wait_for(CONTINUE)
                    game.key("Enter")
                game.wait_for("尝试着使用W,A,S,D控制角色进入大门吧!", timeout=10)
                # On easy the door keeps the player on its cell.
                run_steps(game, [keys(LEVEL1_TO_THE_DOOR)])
                game.wait_for("你没有钥匙打不开门,钥匙就在地图的某个角落,加油!")
                game.settle()
                top = game.row_of("墙" * 10)
                self.assertTrue(game.row(top + 8).startswith("墙我"), game.text())


class Shop(unittest.TestCase):
    def test_the_gun_bought_opens_level_7_in_the_same_run(self):
        with Game() as game:
            sign_in(game, code(60, 6))
            start_level(game, 7)
            game.wait_for("通过此关需要商品[能量弹枪],请先前往商店购买", timeout=10)
            game.wait_for(HOME, timeout=10)

            game.key("S")
            game.wait_for("剩余金币:60")
            game.key("1")
            game.wait_for("你成功买下了商品[能量弹枪]!")
            game.wait_for("剩余金币:0", timeout=5)
            self.assertEqual(game.colour_of("商品1:[能量弹枪]"), ("cyan", "default", True))
            game.key("B")
            game.wait_for(HOME)

            start_level(game, 7)
            game.wait_for("你乘坐电梯来到了下一个矩阵", timeout=10)
            game.key("Ctrl+Z")
            game.wait_for("按任意键开始挑战!")
            game.key("Enter")
            game.wait_for("规则1:不要捡黄色的子弹!")
            self.assertIsNone(game.row_of("通过此关需要商品[能量弹枪]"))
            game.key("Ctrl+Z")
            game.wait_for(HOME)
            # Bought in memory only, until the player saves.
            self.assertFalse(game.has_file("userdata.txt"))
            game.key("0")
            game.wait_file("userdata.txt", code(0, 6, (0, 0, 0), (1, 0)))


if __name__ == "__main__":
    unittest.main()
