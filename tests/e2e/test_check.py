"""liguang --check: what the game finds where it runs, a line each with
what it means for the player, asked of the terminal as the game asks at
start-up, and the terminal given back as it was."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

from driver import DEFAULT_PROGRAM, Game
from test_terminal import gbk_locale

PROGRAM = pathlib.Path(os.environ.get("LIGUANG_PROGRAM", DEFAULT_PROGRAM))


def checked(game):
    """The report, once the check has ended."""
    status = game.wait_exit()
    return status, game.text()


class TerminalCheck(unittest.TestCase):
    def test_what_the_terminal_answered(self):
        # (how the terminal answers, lines the report must show)
        cases = [
            ({"keyboard": "plain", "symbols": "narrow"},
             ["终端回答:有", "键盘协议:没有", "符号“◎”的宽度:一列", "字符集:UTF-8", "窗口大小:100 列 40 行"]),
            ({"keyboard": "kitty", "symbols": "wide"},
             ["键盘协议:kitty 键盘协议", "游戏知道哪些键按住、哪些键松开", "符号“◎”的宽度:两列"]),
            ({"keyboard": "silent", "rows": 24, "cols": 70},
             ["终端回答:没有", "窗口大小:70 列 24 行", "比 80 列 32 行小"]),
        ]
        for options, lines in cases:
            with self.subTest(options=options), Game(args=["--check"], **options) as game:
                status, report = checked(game)
                self.assertEqual(status, 0)
                for line in lines:
                    self.assertIn(line, report)
                self.assertTrue(game.terminal_restored())
                self.assertNotIn("62;22c", report)
                self.assertNotIn(b"\x1b[?1049h", game.output, "the check takes no screen")

    def test_english_and_gbk(self):
        with Game(args=["--check"], locale="en_US.UTF-8") as game:
            status, report = checked(game)
            self.assertIn("keyboard protocol: none", report)
            self.assertIn("save folder: ", report)
        with Game(args=["--check"], locale="zh_CN.GBK", env=gbk_locale(self)) as game:
            status, report = checked(game)
            self.assertIn("字符集:GBK", report)
            self.assertIn("游戏以 GBK 显示文字", report)
            self.assertIn("字符集".encode("gbk"), game.output)


class FilesAndCommands(unittest.TestCase):
    def run_check(self, folder, env=None, user=None):
        environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        environment.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        environment.update(env or {})
        command = [str(PROGRAM), "--check"]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", "--regid=nogroup", "--clear-groups", *command]
        ran = subprocess.run(command, cwd=folder, env=environment, capture_output=True, timeout=10,
                             stdin=subprocess.DEVNULL)
        self.assertEqual(ran.returncode, 0, ran.stderr)
        return ran.stdout.decode("utf-8")

    def test_the_files_found(self):
        with tempfile.TemporaryDirectory() as folder:
            shutil.copytree(PROGRAM.parent / "strings", pathlib.Path(folder) / "strings")
            report = self.run_check(folder)
            self.assertIn(f"公告 1:{os.path.realpath(folder)}/strings/notice1.qmz", report)
            self.assertIn(f"存档文件夹:{os.path.realpath(folder)}\n      可以写入", report)
            self.assertIn("终端:标准输入或输出不是终端", report)

    def test_a_folder_that_cannot_be_written(self):
        if os.geteuid() == 0 and shutil.which("setpriv") is None:
            self.skipTest("running as root without setpriv to run as another user")
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o555)
            report = self.run_check(folder, user="nobody" if os.geteuid() == 0 else None)
            os.chmod(folder, 0o755)
            self.assertIn("不能写入:存档会失败", report)

    def test_without_curl_or_an_opener(self):
        with tempfile.TemporaryDirectory() as folder:
            report = self.run_check(folder, env={"PATH": folder, "DISPLAY": "", "WAYLAND_DISPLAY": ""})
            self.assertIn("curl:没有\n      游戏不检查新版本", report)
            self.assertIn("首页按 G 时游戏显示下载页面的地址", report)


if __name__ == "__main__":
    unittest.main()
