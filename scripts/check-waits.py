#!/usr/bin/env python3
"""Checks that the roads wait for what they can observe, never for a time.

A road (tests/, the real programs driven through the X server) that sleeps
instead of waiting for a window, a capture, a log line or a file's text
passes on a large machine and fails on a loaded one. Every wait goes through
engine/platform/tests/TestWait.h, which polls a condition under the road's
deadline; a plain sleep in the roads' files (Pause, sleep_for, usleep,
SDL_Delay) fails this check, with the file and line of each, and so does a
testwait::LetTimePass that a capture or a file read follows in its block.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROADS = "tests"
SOURCES = (".cpp", ".h", ".c")
# Road files whose sleeps no observable condition replaces yet, each with
# the reason. The list only shrinks.
WAITING_FOR_A_SIGNAL = {
    "tests/DemoSavegameTest.cpp":
        "Robin's speech at the butterfly and the load's change of scene end unlogged; with the player's "
        "frame signal in place of the pauses the loaded garden differs from the saved one",
}
SLEEP = re.compile(r"\b(Pause\s*\(|sleep_for\b|usleep\s*\(|SDL_Delay\s*\()")
# testwait::LetTimePass is for a span that is itself observed (a sound
# playing out, an idle program's cost, the gap between two clicks), never a
# stand-in for a condition: a capture or a file read after it in the same
# block, which then decides what the road expects, reads what a starved
# program may not have made yet.
LET_TIME_PASS = re.compile(r"\bLetTimePass\s*\(")
OBSERVES = re.compile(r"\b(Capture\w*|File(Text|Holds|When))\s*\(|\bifstream\b")


def without_comments(line):
    """The line without its // comment (a // inside a string literal ends it too: good enough for the roads)."""
    at = line.find("//")
    return line if at < 0 else line[:at]


def code_lines(text):
    """The text's lines with comments and string literals blanked, numbered from 1."""
    lines = []
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        code = line
        if in_block:
            end = code.find("*/")
            if end < 0:
                lines.append((number, ""))
                continue
            code = code[end + 2:]
            in_block = False
        code = re.sub(r'"(\\.|[^"\\])*"', '""', code)
        code = re.sub(r"/\*.*?\*/", "", code)
        start = code.find("/*")
        if start >= 0:
            in_block = True
            code = code[:start]
        lines.append((number, without_comments(code)))
    return lines


def sleeps_in(text):
    """(line number, line) of every plain sleep in the source text."""
    originals = text.splitlines()
    return [(number, originals[number - 1].strip()) for number, code in code_lines(text) if SLEEP.search(code)]


def observed_after_time_passes(text):
    """(line number, line) of every LetTimePass that a capture or a file read follows in its block."""
    found = []
    lines = code_lines(text)
    originals = text.splitlines()
    for index, (number, code) in enumerate(lines):
        match = LET_TIME_PASS.search(code)
        if not match:
            continue
        depth = 0
        rest = [code[match.end():]] + [later for _, later in lines[index + 1:]]
        for later in rest:
            if OBSERVES.search(later):
                found.append((number, originals[number - 1].strip()))
                break
            depth += later.count("{") - later.count("}")
            if depth < 0:
                break
    return found


def road_files(root):
    for folder, _, names in os.walk(os.path.join(root, ROADS)):
        for name in sorted(names):
            if name.endswith(SOURCES):
                yield os.path.join(folder, name)


def main(root=ROOT):
    failures = []
    for path in road_files(root):
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in sleeps_in(source.read()):
                if os.path.relpath(path, root) in WAITING_FOR_A_SIGNAL:
                    continue
                failures.append("%s:%d: a plain sleep in a road: %s" % (os.path.relpath(path, root), number, line))
    observed = []
    for path in road_files(root):
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in observed_after_time_passes(source.read()):
                observed.append("%s:%d: a capture or a file read after time passed: %s" %
                                (os.path.relpath(path, root), number, line))
    for failure in failures + observed:
        print(failure)
    if failures:
        print("%d plain sleeps: wait through engine/platform/tests/TestWait.h for what the road can see" %
              len(failures))
    if observed:
        print("%d reads after LetTimePass: wait for what the read decides (testwait::WaitUntil), or measure in "
              "the program's own time" % len(observed))
    return 1 if failures or observed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else ROOT))
