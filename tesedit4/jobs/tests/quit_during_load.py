#!/usr/bin/env python3
"""The editor asked to end (SIGTERM) while a large project loads on its worker.

Writes the demo with 600,000 extra texts into the work folder, starts the
editor on it, sends SIGTERM while the load runs and expects the editor to
wait for its worker and end with status 0, the sanitizers silent; a load
still running two seconds after the signal (a busy machine) is ended by the
editor's watchdog instead, which says so.

Usage: quit_during_load.py <tesedit> <demo game.ked> <work folder>
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

COUNT = 600000
# How long the editor waits for a project it opens at its start before its
# event loop runs.
QUICK_OPEN_MS = 250
WATCHDOG_LINE = "did not end within its time after the quit signal"


def write_project(demo, target):
    with open(demo) as f:
        lines = f.read().split("\n")
    out = []
    for line in lines:
        if line.strip().startswith("<Texts "):
            line = line.replace('newId="39"', f'newId="{COUNT + 2000}"')
        if line.strip() == "</Texts>":
            out.extend(f'\t\t<Text name="" id="{n}" order="{n}" lastModified="-1">\n\t\t</Text>'
                       for n in range(1000, 1000 + COUNT))
        out.append(line)
    with open(target, "w") as f:
        f.write("\n".join(out))


def main():
    program, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    project = os.path.join(work, "big.ked")
    write_project(demo, project)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"), TESSARLINE_NO_MESSAGE_BOX="1",
               SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
    log = os.path.join(work, "home", "Tessarline Editor", "teseditor.log")
    editor = subprocess.Popen([program, project], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                              cwd=work, text=True, errors="replace")
    # The window is up: the project's load starts next, on the worker, and
    # the editor waits for it a quarter of a second before its event loop
    # reads the quit. The load of this many texts takes longer than that
    # (more than half a second on a fast machine, under the sanitizers), so
    # the quit is read while the worker still loads.
    started = time.monotonic()
    while "Initializing graphics interface" not in read(log):
        if editor.poll() is not None or time.monotonic() - started > 60:
            editor.kill()
            sys.exit(f"the editor did not make its window:\n{read(log)[-4000:]}")
        time.sleep(0.01)
    editor.send_signal(signal.SIGTERM)
    try:
        output, _ = editor.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        # A hung editor is ended here, not left behind the test.
        editor.kill()
        editor.communicate()
        sys.exit(f"the editor did not end within 120 s of SIGTERM:\n{read(log)[-4000:]}")
    if ended_by_watchdog(editor.returncode, output):
        print("ended by the watchdog while the load still ran")
        return
    if editor.returncode != 0 or "Sanitizer" in output:
        sys.exit(f"the editor ended with {editor.returncode}:\n{output[-4000:]}\n{read(log)[-4000:]}")
    # A load that ended within the editor's wait for it was over before the
    # quit was read.
    loaded = re.search(r"Serialization finished\. Needed time: (\d+) ms", read(log))
    if loaded and int(loaded.group(1)) < QUICK_OPEN_MS:
        sys.exit(f"the load took {loaded.group(1)} ms, within the editor's wait: nothing was tested")
    print("ended with 0, the load's worker waited for")


def ended_by_watchdog(status, output):
    """The quit's watchdog ends the editor by the signal it was sent."""
    by_signal = status in (-signal.SIGTERM, 128 + signal.SIGTERM)
    return by_signal and WATCHDOG_LINE in output and "Sanitizer" not in output


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""

if __name__ == "__main__":
    main()
