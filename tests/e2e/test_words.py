"""The program's own words around the game: --help, the refusals of a bad
command line and the locale's notices, in Chinese first and in English for
an English locale, each in the locale's character set."""

import os
import pathlib
import subprocess
import tempfile
import unittest

from driver import DEFAULT_PROGRAM, Game

PROGRAM = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", DEFAULT_PROGRAM))
LOCALES = ("zh_CN.UTF-8", "zh_CN.GBK", "en_US.UTF-8", "en_US.GBK")


def built_locales(test):
    """LOCPATH of a folder holding LOCALES, built for this test; the test is
    skipped where this system cannot build them (Debian package locales)."""
    folder = tempfile.TemporaryDirectory(prefix="liguang-locales-")
    test.addCleanup(folder.cleanup)
    for name in LOCALES:
        language, charset = name.split(".")
        try:
            subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(folder.name, name)],
                           capture_output=True, timeout=60)
        except FileNotFoundError:
            break
        if not os.path.isdir(os.path.join(folder.name, name)):
            test.skipTest(f"localedef cannot build {name} here (Debian package locales)")
    return folder.name


def run(args, locale, locpath):
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    environment.update({"LANG": locale, "LC_ALL": locale, "LOCPATH": locpath})
    return subprocess.run([str(PROGRAM), *args], capture_output=True, env=environment, timeout=10,
                          stdin=subprocess.DEVNULL)


class CommandLineWords(unittest.TestCase):
    def test_help_and_refusals_in_the_language_and_charset_of_the_locale(self):
        locpath = built_locales(self)
        # (arguments, exit status, the stream, Chinese words, English words)
        cases = [
            (["--help"], 0, "stdout", "用法:liguang", "Usage: liguang"),
            (["--help"], 0, "stdout", "空格        暂停/继续", "Space        pause and resume"),
            (["--help"], 0, "stdout", "] 和 [      跳到下一处/上一处画面变化",
             "] and [      go to the next / previous change of screen"),
            (["--help"], 0, "stdout", "设为 none 即关闭联网功能", "none turns the\n                 network"),
            (["--help"], 0, "stdout", "LANG=zh_CN.UTF-8", "LANG=zh_CN.UTF-8"),
            (["--bogus"], 2, "stderr", "liguang: 未知选项 --bogus\n用法:", "liguang: unknown option --bogus\nUsage:"),
            (["--record"], 2, "stderr", "liguang: --record 需要一个文件名", "liguang: --record needs one file name"),
            (["--replay", "a", "b"], 2, "stderr", "liguang: --replay 需要一个文件名",
             "liguang: --replay needs one file name"),
        ]
        for locale in LOCALES:
            encoding = "gbk" if locale.endswith("GBK") else "utf-8"
            english = locale.startswith("en")
            for args, status, stream, chinese_words, english_words in cases:
                with self.subTest(locale=locale, args=args, words=chinese_words):
                    ran = run(args, locale, locpath)
                    self.assertEqual(ran.returncode, status)
                    text = getattr(ran, stream).decode(encoding)
                    self.assertIn(english_words if english else chinese_words, text)
                    if not english:
                        self.assertNotIn("Usage", text)
                    other = ran.stdout if stream == "stderr" else ran.stderr
                    self.assertEqual(other, b"")

    def test_the_version_is_the_same_in_every_locale(self):
        locpath = built_locales(self)
        for locale in LOCALES:
            with self.subTest(locale=locale):
                self.assertRegex(run(["--version"], locale, locpath).stdout, rb"^v\d+\.\d+\.\d+\n$")


class LocaleNotices(unittest.TestCase):
    def test_an_unknown_charset_is_told_in_the_language_of_the_locale(self):
        # (locale, the line left on the terminal, the notice box's caption)
        cases = [
            ("C", "本游戏需要UTF-8或GBK编码的终端;这个区域设置的字符集是", "字符集不受支持"),
            ("en_US.ISO-8859-1", "Liguang needs a UTF-8 or GBK terminal; this locale's character set is",
             "Character set not supported"),
        ]
        for locale, line, caption in cases:
            with self.subTest(locale=locale), Game(locale=locale) as game:
                game.wait_for(caption)
                game.key("Enter")
                game.wait_for("初始存档码:")
                game.key("Ctrl+C")
                game.wait_exit()
                self.assertIsNotNone(game.row_of(line))
                self.assertIn(b"LANG=zh_CN.UTF-8", game.output)

    def test_a_dumb_terminal_is_told_in_the_language_of_the_locale(self):
        for locale, need in (("C.UTF-8", "本游戏需要能显示颜色、移动光标的终端"),
                             ("en_US.UTF-8", "Liguang needs a terminal with colours and cursor movement")):
            with self.subTest(locale=locale), Game(locale=locale, env={"TERM": "dumb"}, keyboard="silent") as game:
                game.wait_for(need)
                self.assertEqual(game.wait_exit(), 1)
                self.assertIsNotNone(game.row_of("TERM=xterm-256color"))


if __name__ == "__main__":
    unittest.main()
