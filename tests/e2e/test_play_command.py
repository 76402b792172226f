"""The README's play command on a machine with only a compiler and CMake:
a fresh copy of the sources, GoogleTest and libvterm hidden from CMake,
scripts/play run from a folder of the player's own."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

from driver import Game
from player import CODE_PROMPT, sign_in

ROOT = pathlib.Path(__file__).resolve().parents[2]


def fresh_copy(into):
    """The sources as a fresh clone has them: no builds, no saves."""
    shutil.copytree(ROOT, into, symlinks=True, ignore=shutil.ignore_patterns(
        ".git", "build", "build-*", "dist", "node_modules", "userdata.txt", "data.txt", "__pycache__"))
    return into


class PlayCommand(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="liguang-fresh-"))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.tree = fresh_copy(self.scratch / "liguang")
        # What a machine without the test libraries looks like to CMake:
        # find_package(GTest) and pkg-config find nothing.
        hide = self.scratch / "hide-test-libraries.cmake"
        hide.write_text("set(CMAKE_DISABLE_FIND_PACKAGE_GTest TRUE)\n"
                        "set(CMAKE_DISABLE_FIND_PACKAGE_PkgConfig TRUE)\n")
        empty = self.scratch / "no-pkg-config"
        empty.mkdir()
        self.env = {"CMAKE_TOOLCHAIN_FILE": str(hide), "PKG_CONFIG_LIBDIR": str(empty),
                    "PKG_CONFIG_PATH": "", "CMAKE_BUILD_PARALLEL_LEVEL": "4"}

    def configure(self, *options):
        return subprocess.run(["cmake", "-S", str(self.tree), "-B", str(self.scratch / "configured"), *options],
                              env={**os.environ, **self.env}, capture_output=True, text=True, timeout=120)

    def test_the_test_build_really_misses_its_libraries_here(self):
        configured = self.configure("-DLIGUANG_TESTS=ON")
        self.assertNotEqual(configured.returncode, 0)
        self.assertIn("GoogleTest", configured.stdout + configured.stderr)

    def test_the_default_build_needs_no_test_library(self):
        configured = self.configure()
        self.assertEqual(configured.returncode, 0, configured.stderr)

    def test_builds_then_plays_in_the_folder_it_was_run_from(self):
        with Game(program=self.tree / "scripts" / "play", env=self.env) as game:
            game.wait_for(CODE_PROMPT, timeout=240)
            self.assertIn(b"building the game", game.output)
            typed = sign_in(game)
            game.key("0")
            game.wait_file("userdata.txt", typed)
            self.assertFalse((self.tree / "build-play" / "userdata.txt").exists())
            game.key("Ctrl+Z")
            game.wait_for("砾光迷阵记公告1/2")
        self.assertTrue((self.tree / "build-play" / "liguang").exists())
        self.assertFalse((self.tree / "build").exists(), "the test build is not made")

    def test_too_old_a_cmake_is_named_with_the_version_needed(self):
        bin_dir = self.scratch / "old-cmake"
        bin_dir.mkdir()
        fake = bin_dir / "cmake"
        fake.write_text("#!/bin/sh\necho 'cmake version 3.18.4'\n")
        fake.chmod(0o755)
        ran = subprocess.run([str(self.tree / "scripts" / "play")], capture_output=True, text=True,
                             env={**os.environ, "PATH": f"{bin_dir}:{os.environ['PATH']}"}, timeout=30)
        self.assertEqual(ran.returncode, 1)
        self.assertIn("CMake 3.25 or later is needed", ran.stderr)
        self.assertIn("this one is 3.18", ran.stderr)


if __name__ == "__main__":
    unittest.main()
