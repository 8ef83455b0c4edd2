#!/usr/bin/env python3
"""failed-tests.py REPORT... [--logs LOG...] : the lines that say why each
failed test failed.

A REPORT is a JUnit file ctest wrote (--output-junit); a LOG is the whole
output of a test executable that the test command ran itself and that
failed (a sanitizer may fail it after its last test passed). The test command
prints these last, so that a report that keeps only the end of a long run
still names the failing check: a GoogleTest failure with the lines that
follow it, a benchmark's error, a sanitizer's report heading."""
import re
import sys
import xml.etree.ElementTree as ElementTree

CAUSE = re.compile(r"Failure$|ERROR OCCURRED|ERROR: |SUMMARY: |\[  FAILED  \]|Timeout|Segmentation|exited with")
# Lines a GoogleTest failure prints after its heading: the values compared
# and the message.
FOLLOWING = 4
MOST_PER_TEST = 30


def causes(output):
    lines = output.splitlines()
    kept, follow = [], 0
    for line in lines:
        if CAUSE.search(line):
            kept.append(line)
            follow = FOLLOWING if line.endswith("Failure") else 0
        elif follow > 0:
            kept.append(line)
            follow -= 1
        if len(kept) >= MOST_PER_TEST:
            kept.append("[…]")
            break
    return kept


def print_causes(name, output):
    print(f"{name}:")
    for line in causes(output) or ["(no line of its output names a cause)"]:
        print(f"  {line}")


def main(args):
    reports, logs = args, []
    if "--logs" in args:
        at = args.index("--logs")
        reports, logs = args[:at], args[at + 1:]
    for report in reports:
        try:
            root = ElementTree.parse(report).getroot()
        except (OSError, ElementTree.ParseError):
            continue
        for case in root.iter("testcase"):
            if case.get("status") != "fail" and case.find("failure") is None:
                continue
            print_causes(case.get("name"), case.findtext("system-out") or "")
    for log in logs:
        try:
            with open(log, encoding="utf-8", errors="replace") as text:
                print_causes(log, text.read())
        except OSError as error:
            print(f"{log}: {error.strerror}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
