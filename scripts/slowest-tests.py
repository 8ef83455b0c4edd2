#!/usr/bin/env python3
"""slowest-tests.py COUNT [--label LABEL] REPORT... : the COUNT slowest tests,
slowest first.

A REPORT is a JUnit file ctest wrote (--output-junit) or a folder of the
GoogleTest JSON reports its entries wrote (<entry>.json). A GoogleTest entry
is listed by its test cases, every other CTest entry (a fuzz run, a program
started once) as a whole. --label marks the tests of the reports after it
(those of a second build, say)."""
import html
import json
import os
import re
import sys

TESTCASE = re.compile(r'<testcase\s+name="([^"]*)"[^>]*?\stime="([0-9.]+)"')
ENTRY_NUMBER = re.compile(r"\.\d+of\d+$")


def ctest_entries(report):
    try:
        with open(report, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return []
    return [(float(time), html.unescape(name)) for name, time in TESTCASE.findall(text)]


def gtest_cases(folder):
    """(seconds, name) of every test case, and the entries they came from."""
    cases, entries = [], set()
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json"):
            continue
        entry = file[: -len(".json")]
        try:
            with open(os.path.join(folder, file), encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError):
            continue
        entries.add(entry)
        executable = ENTRY_NUMBER.sub("", entry)
        for suite in report.get("testsuites", []):
            for case in suite.get("testsuite", []):
                seconds = float(str(case.get("time", "0s")).rstrip("s") or 0)
                cases.append((seconds, f"{executable} {suite['name']}.{case['name']}"))
    return cases, entries


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    count = int(argv[1])
    found, gtest_entries, runs, label = [], set(), [], ""
    args = argv[2:]
    while args:
        report = args.pop(0)
        if report == "--label" and args:
            label = f" ({args.pop(0)})"
        elif os.path.isdir(report):
            cases, entries = gtest_cases(report)
            found += [(seconds, name + label) for seconds, name in cases]
            gtest_entries |= {(entry, label) for entry in entries}
        else:
            runs += [(seconds, name, label) for seconds, name in ctest_entries(report)]
    found += [(seconds, name + label) for seconds, name, label in runs if (name, label) not in gtest_entries]
    for seconds, name in sorted(found, reverse=True)[:count]:
        print(f"{seconds:8.1f} s  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
