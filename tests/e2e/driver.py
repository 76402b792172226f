"""Plays the built game in a pseudo-terminal, the way a player would.

A Game starts build/liguang in a fresh temporary working directory (with the
program's strings/ copied in), in a terminal of the size you ask for, and
shows what the program writes on an emulated screen (pyte). Typical use:

    from driver import Game

    with Game(rows=40, cols=100) as game:
        game.wait_for("初始存档码:")
        code = game.after("初始存档码:")
        game.type(code)              # the typed answer and Enter
        game.type("0")
        game.wait_for("请选择想要游玩的章节:")
        game.key("0")                # one key press: "D", "Ctrl+Z", "Enter", "Esc", "Up"
        game.wait_file("userdata.txt", code)
        game.key("Ctrl+C")
        assert game.wait_exit() == 130
        assert game.terminal_restored()

The API:
    Game(rows=40, cols=100, env=None, locale="C.UTF-8", keyboard="plain",
         stdin=None, args=(), program=None, symbols=None, answer_delay=0,
         keys_on_a_pipe=False)
        keyboard: how the emulated terminal answers the start-up queries:
          "plain" answers the device attributes only (most terminals),
          "kitty" also reports the kitty keyboard protocol, "kitty-partial"
          reports it but takes only its first flag (no key releases),
          "silent" answers nothing. stdin: bytes to give the game on a pipe instead of the
          terminal. env: extra environment variables. symbols: how wide the
          terminal says it drew a symbol such as "◎" when asked where the
          cursor went: "narrow" (one column), "wide" (two), None (no answer).
          answer_delay: seconds the terminal takes to answer each question
          (a distant link), its answers still in order.
          keys_on_a_pipe: the keys go to the game on a pipe, as keys piped in
          do, while it draws on the terminal; end_keys() ends its input.
    send(bytes_or_text)    the raw bytes of key presses
    end_keys()             the end of the keys given on a pipe
    key(name)              one key press by name (see KEYS; letters, digits)
    type(text)             a typed answer, then Enter
    kitty(name, event="press", ctrl=False)
                           one key event of the kitty keyboard protocol
    wait_for(text, timeout=5)  the first row showing text (fails after timeout)
    poll()                 takes in what the program wrote so far, without waiting
    wait_gone(text, timeout=5)
    wait_until(ready, timeout=5, what="...")  ready() true or a value (not None)
    settle(quiet=0.3)      until the program writes nothing for `quiet` seconds
    rows(), row(r), text()     the screen now, as strings
    after(text)            the rest of the row after text
    cell(r, c)             pyte's character cell: .data, .fg, .bg, .bold
    colour_of(text)        (fg, bg, bold) of the first cell of text
    cursor_hidden()
    output                 every byte the program wrote, in order
    on_frame               if set, called after each frame the program ends
                           (its synchronized update closed), so a test sees
                           every screen however fast they come
    resize(rows, cols)     the window changes size (SIGWINCH)
    file(name), has_file(name), wait_file(name, content, timeout=5)
    wait_exit(timeout=10)  the exit status (128 + n for signal n)
    terminal_restored()    the terminal settings (stty -g) equal those before
    signal(number)         sends a signal to the game
    dir                    the working directory (a pathlib.Path)
"""

import codecs
import copy
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import pexpect
import pyte

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_PROGRAM = HERE.parent.parent / "build" / "liguang"

KEYS = {
    "Enter": b"\r", "Tab": b"\t", "Backspace": b"\x7f", "Esc": b"\x1b", "Space": b" ",
    "Up": b"\x1b[A", "Down": b"\x1b[B", "Right": b"\x1b[C", "Left": b"\x1b[D",
    "F1": b"\x1bOP", "Home": b"\x1b[H",
}

KITTY_CODES = {"Enter": 13, "Tab": 9, "Backspace": 127, "Esc": 27, "Space": 32,
               "Ctrl": 57442, "Shift": 57441}


class _Screen(pyte.Screen):
    """pyte's screen with the alternate screen of xterm."""

    def __init__(self, cols, rows):
        super().__init__(cols, rows)
        self.saved = None

    def report_device_attributes(self, *args, **kwargs):
        """An answer to the program's question, echoed back by the terminal
        while it reads a typed line, is not a question: nothing to show."""

    def set_mode(self, *modes, **kwargs):
        if kwargs.get("private") and 1049 in modes:
            self.saved = (copy.deepcopy(self.buffer), copy.copy(self.cursor))
            self.erase_in_display(2)
        super().set_mode(*modes, **kwargs)

    def reset_mode(self, *modes, **kwargs):
        if kwargs.get("private") and 1049 in modes and self.saved is not None:
            buffer, cursor = self.saved
            self.buffer.clear()
            self.buffer.update(buffer)
            self.cursor = cursor
            self.saved = None
            self.dirty.update(range(self.lines))
        super().reset_mode(*modes, **kwargs)


# The terminal's sequences the game sends and the driver watches for, named
# as the game names them (src/platform/ansi/sequences.h). A frame is sent
# inside a synchronized update.
FRAME_BEGIN, FRAME_END = b"\x1b[?2026h", b"\x1b[?2026l"
ASK_DEVICE_ATTRIBUTES = b"\x1b[c"
ASK_KEYBOARD_FLAGS = b"\x1b[?u"
ASK_CURSOR_POSITION = b"\x1b[6n"


class Game:
    def __init__(self, rows=40, cols=100, env=None, locale="C.UTF-8", keyboard="plain",
                 stdin=None, args=(), program=None, symbols=None, answer_delay=0,
                 keys_on_a_pipe=False):
        self.program = pathlib.Path(program or os.environ.get("LIGUANG_PROGRAM", DEFAULT_PROGRAM))
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="liguang-e2e-"))
        strings = self.program.parent / "strings"
        if strings.is_dir():
            shutil.copytree(strings, self.dir / "strings")
        self.keyboard = keyboard
        self.symbols = symbols
        self.answer_delay = answer_delay
        # The answers not sent yet, each with the time it is due.
        self._answers_due = []
        self.output = b""
        self.on_frame = None
        self._answered = 0
        self._positions_told = 0
        self.screen = _Screen(cols, rows)
        self.stream = pyte.Stream(self.screen)
        charset = locale.split(".")[-1] if "." in locale else "utf-8"
        self.encoding = "gbk" if charset.upper() in ("GBK", "GB18030", "GB2312") else "utf-8"
        self._decoder = codecs.getincrementaldecoder(self.encoding)(errors="replace")
        environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        environment.update({"LANG": locale, "LC_ALL": locale, "TERM": "xterm-256color"})
        environment.update(env or {})
        # The shell outlives the game, as a login shell would, to tell its
        # exit status and the terminal settings it left.
        command = "trap : INT; stty -g > .stty-before; "
        self._keys = None
        if keys_on_a_pipe:
            os.mkfifo(self.dir / ".keys")
            # Held open for writing here, so the shell's open never waits.
            self._keys = os.open(self.dir / ".keys", os.O_RDWR)
            command += '"$0" "$@" < .keys; '
        elif stdin is not None:
            (self.dir / ".stdin").write_bytes(stdin)
            command += '"$0" "$@" < .stdin; '
        else:
            command += '"$0" "$@"; '
        command += "echo $? > .status; stty -g > .stty-after; exec cat >/dev/null"
        self.child = pexpect.spawn("/bin/sh", ["-c", command, str(self.program), *args],
                                   cwd=str(self.dir), env=environment, dimensions=(rows, cols))

    # -- the program's output -------------------------------------------------

    def _pump(self, timeout=0.05):
        self._send_answers_due()
        try:
            data = self.child.read_nonblocking(65536, timeout=timeout)
        except (pexpect.TIMEOUT, pexpect.EOF):
            return
        self.output += data
        self._answer_queries()
        for piece in re.split(b"(?<=" + re.escape(FRAME_END) + b")", data):
            self.stream.feed(self._decoder.decode(piece))
            if piece.endswith(FRAME_END) and self.on_frame is not None:
                self.on_frame()

    def _answer(self, data):
        if self.answer_delay:
            self._answers_due.append((time.monotonic() + self.answer_delay, data))
        else:
            self.child.send(data)

    def _send_answers_due(self):
        while self._answers_due and self._answers_due[0][0] <= time.monotonic():
            self.child.send(self._answers_due.pop(0)[1])

    def _answer_queries(self):
        self._tell_cursor_positions()
        # Each query of the program is answered once, like a terminal would:
        # the keyboard flags in force (pushed and popped by the program),
        # then the device attributes.
        while True:
            at = self.output.find(ASK_DEVICE_ATTRIBUTES, self._answered)
            if at < 0:
                return
            if self.keyboard.startswith("kitty") and self.output.rfind(ASK_KEYBOARD_FLAGS, self._answered, at) >= 0:
                self._answer(f"\x1b[?{self._keyboard_flags(at)}u".encode())
            self._answered = at + len(ASK_DEVICE_ATTRIBUTES)
            if self.keyboard != "silent":
                self._answer(b"\x1b[?62;22c")

    def _tell_cursor_positions(self):
        # The program asks once, after drawing one symbol at the line start.
        while True:
            at = self.output.find(ASK_CURSOR_POSITION, self._positions_told)
            if at < 0:
                return
            self._positions_told = at + len(ASK_CURSOR_POSITION)
            if self.symbols is not None:
                col = 2 if self.symbols == "narrow" else 3
                self._answer(f"\x1b[1;{col}R".encode())

    def _keyboard_flags(self, before):
        stack = [0]
        for match in re.finditer(rb"\x1b\[([<>])(\d*)u", self.output[:before]):
            if match.group(1) == b">":
                stack.append(int(match.group(2) or 0))
            elif len(stack) > 1:
                stack.pop()
        # A terminal with part of the protocol keeps only disambiguated keys.
        return stack[-1] & 1 if self.keyboard == "kitty-partial" else stack[-1]

    def _until(self, ready, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            self._pump()
            result = ready()
            if result is not None and result is not False and result != "":
                return result
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; the screen shows:\n{self.text()}")

    def rows(self):
        return [line.rstrip() for line in self.screen.display]

    def row(self, r):
        return self.rows()[r]

    def text(self):
        return "\n".join(self.rows())

    def row_of(self, text):
        for r, line in enumerate(self.rows()):
            if text in line:
                return r
        return None

    def wait_until(self, ready, timeout=5, what="a condition"):
        return self._until(ready, timeout, what)

    def wait_for(self, text, timeout=5):
        return self._until(lambda: self.row_of(text), timeout, repr(text))

    def wait_gone(self, text, timeout=5):
        self._until(lambda: self.row_of(text) is None, timeout, f"{text!r} to go")

    def poll(self):
        """Takes in what the program wrote so far, without waiting."""
        self._pump(timeout=0)

    def settle(self, quiet=0.3, timeout=5):
        """Waits until the program has written nothing for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            before = len(self.output)
            end = time.monotonic() + quiet
            while time.monotonic() < end:
                self._pump()
            if len(self.output) == before:
                return

    def after(self, text):
        line = self.row(self.wait_for(text))
        return line[line.index(text) + len(text):].strip()

    def _column_of(self, r, text):
        # Screen columns: a wide character fills two cells, the second empty.
        line = self.screen.buffer[r]
        shown, columns = "", []
        for c in range(self.screen.columns):
            if line[c].data:
                shown += line[c].data
                columns += [c] * len(line[c].data)
        at = shown.find(text)
        return None if at < 0 else columns[at]

    def cell(self, r, c):
        return self.screen.buffer[r][c]

    def colour_of(self, text):
        r = self.wait_for(text)
        c = self._column_of(r, text)
        cell = self.cell(r, c)
        return (cell.fg, cell.bg, cell.bold)

    def cursor_hidden(self):
        self._pump()
        return self.screen.cursor.hidden

    # -- the player's keys ----------------------------------------------------

    def send(self, data):
        data = data.encode(self.encoding) if isinstance(data, str) else data
        if self._keys is not None:
            os.write(self._keys, data)
        else:
            self.child.send(data)

    def end_keys(self):
        if self._keys is not None:
            os.close(self._keys)
            self._keys = None

    def key(self, name):
        if name in KEYS:
            self.send(KEYS[name])
        elif name.startswith("Ctrl+") and len(name) == 6:
            self.send(bytes([ord(name[5].upper()) - 64]))
        elif len(name) == 1:
            self.send(name)
        else:
            raise ValueError(f"unknown key {name!r}")

    def type(self, text):
        self.send(text + "\r")

    @staticmethod
    def kitty(name, event="press", ctrl=False):
        """The bytes of one key event of the kitty keyboard protocol."""
        code = KITTY_CODES.get(name, ord(name.lower()) if len(name) == 1 else None)
        if code is None:
            raise ValueError(f"unknown key {name!r}")
        kind = {"press": 1, "repeat": 2, "release": 3}[event]
        mods = 1 + (4 if ctrl else 0)
        if kind == 1 and mods == 1:
            return f"\x1b[{code}u".encode()
        return f"\x1b[{code};{mods}:{kind}u".encode()

    def resize(self, rows, cols):
        self.screen.resize(rows, cols)
        self.child.setwinsize(rows, cols)

    def signal(self, number):
        for pid in _children(self.child.pid):
            os.kill(pid, number)

    # -- files and the end ----------------------------------------------------

    def file(self, name):
        path = self.dir / name
        return path.read_bytes().decode(self.encoding) if path.exists() else None

    def has_file(self, name):
        return (self.dir / name).exists()

    def wait_file(self, name, content, timeout=5):
        self._until(lambda: self.file(name) == content, timeout, f"{name} to hold {content!r}")

    def wait_exit(self, timeout=10):
        status = self._until(lambda: self.file(".stty-after") and self.file(".status"), timeout, "the end")
        if not status.endswith("\n"):
            status = self._until(lambda: self.file(".status"), timeout, "the status")
        self.settle(0.1)
        return int(status.strip())

    def terminal_restored(self):
        return self.file(".stty-before") == self.file(".stty-after")

    def close(self):
        self.end_keys()
        self.child.close(force=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# Linux's record of each process; elsewhere the tests that read it skip.
HAS_PROC = pathlib.Path("/proc/self/stat").exists()
needs_proc = unittest.skipUnless(HAS_PROC, "reads the game's state from Linux's /proc")


def _children(pid):
    """The processes started by pid (the game, under the shell)."""
    if not HAS_PROC:
        listed = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True, timeout=10)
        return [int(child) for child in listed.stdout.split()]
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid:
                found.append(int(entry.name))
    return found


