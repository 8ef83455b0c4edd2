#!/usr/bin/env python3
"""Runs the running game's, the XML load's, the block mix's and the debug console's paired
benchmarks pinned to one processor and prints each ratio (subject / baseline, median of
interleaved rounds) with its spread and its goal.

    scripts/bench-goals.py [--tesbench build/bench/bench/tesbench] [--cpu 7]

Build tesbench first in Release (CMAKE_BUILD_TYPE=Release, TES_SANITIZE=OFF,
TES_BENCH=ON); benchmarks that open a window need a display (the command runs
under xvfb-run when there is none).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# (label tesbench prints, goal): the ratio must not exceed the goal.
GOALS = [
    ("animated scene / hand-batched sprites", 1.3),
    ("markers and light map / plain scene", 1.3),
    # Against the vectors alone the round has no goal: they keep no ids and remove only their last record.
    ("registry / plain sparse sets, create + walk + destroy", 1.5),
    ("registry / vectors, walk", 1.0),
    # Against the writes alone it has no goal: they touch one object, the parts are a megabyte of them.
    ("action step / plain loop reading the parts (goal 3)", 3.0),
    # Against a reference called with no handler it has no goal: that looks up nothing.
    ("CallLuaHook / lua_pcall by name through the error handler", 1.5),
    ("atlas / bare FreeType", 1.3),
    ("graphics.isUpsideDown __index / plain table", 2.0),
    ("2000 sprites Lua draw hook / C++", 3.0),
    ("demo savegame / data root alone, both written to disk", 1.5),
    ("XML load / read and bare parse, 38.3 MiB", 3.0),
    ("mix / plain", 3.0),
    ("Values frame / text list", 2.0),
]
# (label, subject, goal in milliseconds): pairs whose goal is the subject's own time. A bare window
# presents a frame it never drew, so the player's start has no ratio goal against it.
TIME_GOALS = [
    ("tesplayer on the demo / bare GL window, start to first frame", "tesplayer", 300.0),
]
BENCHMARKS = ("AnimatedSceneAgainstHandBatchedSprites|SnoopMarkersAndLightMapAgainstThePlainScene|"
              "RegistryRoundAgainstPlainSparseSets|RegistryWalkAgainstVectors|"
              "ActionStepAgainstPlainWrites|CallLuaHookAgainstNamedPcall|AtlasBuildAgainstBareFreetype/|"
              "PlayerStartToFirstFrame|LuaGraphicsLibrary|DemoSavegameAgainstDataRoot|XmlLoadAgainstBareParse|"
              "MixBlockOf64SourcesAgainstPlainSumming|ConsoleValuesFrameAgainstTextList/0")
LINE = re.compile(r"^(?P<label>.+?): ratio (?P<ratio>[0-9.]+) \((?P<low>[0-9.]+) \.\. (?P<high>[0-9.]+) "
                  r"over (?P<rounds>\d+) rounds\)")


def processor_name():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown processor"


def run(tesbench, cpu):
    command = ["taskset", "-c", str(cpu), tesbench, f"--benchmark_filter={BENCHMARKS}"]
    if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + command
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    done = subprocess.run(command, env=env, capture_output=True, text=True, check=False)
    found = {}
    for line in done.stdout.splitlines():
        match = LINE.match(line)
        if match:
            found[match["label"]] = match
    return done.returncode, found, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tesbench", default="build/bench/bench/tesbench")
    parser.add_argument("--cpu", type=int, default=(os.cpu_count() or 1) - 1)
    args = parser.parse_args()
    if not os.access(args.tesbench, os.X_OK):
        sys.exit(f"no tesbench at {args.tesbench}: build it in Release with TES_BENCH=ON first")
    code, found, errors = run(args.tesbench, args.cpu)
    print(f"tesbench pinned to processor {args.cpu} ({processor_name()})")
    print(f"{'benchmark':<62} {'ratio':>6} {'spread':>15} {'goal':>6}  met")
    missed = 0
    for label, goal in GOALS:
        match = found.get(label)
        if not match:
            print(f"{label:<62} {'-':>6} {'-':>15} {goal:>6.2f}  no result")
            missed += 1
            continue
        ratio = float(match["ratio"])
        spread = f"{float(match['low']):.2f} .. {float(match['high']):.2f}"
        met = ratio <= goal
        missed += not met
        print(f"{label:<62} {ratio:>6.2f} {spread:>15} {goal:>6.2f}  {'yes' if met else 'no'}")
    for label, subject, goal in TIME_GOALS:
        match = found.get(label)
        seconds = re.search(rf"; {re.escape(subject)} ([0-9.]+) ms", match.string) if match else None
        if not seconds:
            print(f"{label:<62} {'-':>6} {'-':>15} {goal:>6.0f}  no result")
            missed += 1
            continue
        took = float(seconds[1])
        met = took <= goal
        missed += not met
        print(f"{label:<62} {took:>6.0f} {'ms':>15} {goal:>6.0f}  {'yes' if met else 'no'}")
    if code != 0:
        print(errors.strip()[-2000:], file=sys.stderr)
    return 1 if missed or code else 0


if __name__ == "__main__":
    sys.exit(main())
