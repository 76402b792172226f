#!/usr/bin/env python3
"""Runs the link of a program built with Asyncify (the command is the
arguments) and fails it when an entry of its lists matches no function of
the module: a renamed function would otherwise drop out of the list in
silence, its instrumentation coming back and the .wasm growing.

Which functions an entry matches is binaryen's own word: it says so as it
applies the lists, for a name and for a pattern alike. A failed link leaves
no program behind, so the next build links again.
"""
import os
import subprocess
import sys

# binaryen's words for an entry that matched nothing.
UNMATCHED = (
    "list contained a non-existing function name",
    "list contained a non-matching pattern",
)


def unmatched_entries(messages):
    return [line for line in messages.splitlines()
            if line.startswith("warning: Asyncify") and any(words in line for words in UNMATCHED)]


def remove_program(command):
    if "-o" not in command[:-1]:
        return
    program = command[command.index("-o") + 1]
    for path in (program, os.path.splitext(program)[0] + ".wasm"):
        if os.path.isfile(path):
            os.remove(path)


def main(command):
    link = subprocess.run(command, stderr=subprocess.PIPE, text=True, errors="replace")
    sys.stderr.write(link.stderr)
    if link.returncode != 0:
        return link.returncode
    if not unmatched_entries(link.stderr):
        return 0
    remove_program(command)
    sys.stderr.write("error: the Asyncify list names what matches no function of the program "
                     "(renamed or gone), as said above: correct or remove those entries\n")
    return 1


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: asyncify_list_check.py LINK-COMMAND...")
    sys.exit(main(sys.argv[1:]))
