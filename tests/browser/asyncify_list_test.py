"""The link of the page's program fails when an entry of its Asyncify list
matches no function: a small program linked through the same check, with a
list that names its function, a pattern of it, and entries that match
nothing."""
import os
import subprocess
import sys
import tempfile
import unittest

COMPILER, CHECK = sys.argv[1], sys.argv[2]

PROGRAM = """#include <emscripten.h>
int frames = 0;
__attribute__((noinline)) void draw_frame() { ++frames; }
int main() { draw_frame(); emscripten_sleep(0); return frames; }
"""


class AsyncifyListCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.source = os.path.join(cls.folder.name, "program.cpp")
        with open(cls.source, "w") as f:
            f.write(PROGRAM)
        cls.object = os.path.join(cls.folder.name, "program.o")
        subprocess.run([COMPILER, "-c", cls.source, "-o", cls.object], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def link(self, entries):
        listed = os.path.join(self.folder.name, "remove.txt")
        with open(listed, "w") as f:
            f.write("".join(entry + "\n" for entry in entries))
        program = os.path.join(self.folder.name, "program.js")
        command = [sys.executable, CHECK, COMPILER, self.object, "-sASYNCIFY",
                   "-sASYNCIFY_REMOVE=@" + listed, "-o", program]
        link = subprocess.run(command, capture_output=True, text=True, timeout=60)
        return link, os.path.exists(program) or os.path.exists(program[:-3] + ".wasm")

    def test_every_entry_matching_a_function_links(self):
        for entries in (["draw_frame()"], ["draw_*"], ["draw_frame()", "main*"]):
            with self.subTest(entries=entries):
                link, built = self.link(entries)
                self.assertEqual(link.returncode, 0, link.stderr)
                self.assertTrue(built)

    def test_an_entry_matching_nothing_fails_the_link_and_leaves_no_program(self):
        for entries, named in ((["draw_frame()", "made_up_for_the_test()"], "made_up_for_the_test()"),
                               (["draw_frame()", "nothing_like_it*"], "nothing_like_it*"),
                               (["draw_frame(int)"], "draw_frame(int)")):
            with self.subTest(entries=entries):
                link, built = self.link(entries)
                self.assertNotEqual(link.returncode, 0)
                self.assertIn(named, link.stderr)
                self.assertIn("matches no function", link.stderr)
                self.assertFalse(built)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
