#!/usr/bin/env python3
"""The wait check on small road sources: what it rejects and what it lets pass."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("check_waits", os.path.join(HERE, "..", "check-waits.py"))
check_waits = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_waits)


class SleepsInSource(unittest.TestCase):
    def test_each_plain_sleep_is_found_and_waits_are_not(self):
        cases = [
            ("Pause(700);", True),
            ("    editortest::Pause (200);", True),
            ("std::this_thread::sleep_for(std::chrono::milliseconds(50));", True),
            ("usleep(1000);", True),
            ("SDL_Delay(16);", True),
            ("testwait::WaitUntil(\"a log line\", 5000, logged);", False),
            ("playertest::SendKeyToWindowTitled(kTitle, XK_Pause);", False),
            ("InputTaken();", False),
            ("// Pause(700) was here: the click is waited for now", False),
            ("Click(); // then sleep_for(100)", False),
            ("/* usleep(5) */ Click();", False),
            ("bool Paused(int ms);", False),
            ("MyPause(3);", False),
        ]
        for line, rejected in cases:
            with self.subTest(line=line):
                self.assertEqual(bool(check_waits.sleeps_in(line)), rejected)

    def test_a_block_comment_over_lines_hides_its_lines_only(self):
        text = "/*\nPause(1);\n*/ Pause(2);\nSDL_Delay(3);\n"
        self.assertEqual([n for n, _ in check_waits.sleeps_in(text)], [3, 4])

    def test_a_read_after_time_passed_in_its_block_is_found(self):
        cases = [
            ("testwait::LetTimePass(400);\nCapture(later);\n", [1]),
            ("if (loaded) testwait::LetTimePass(4000);\nStopRealPlayer(child);\nconst auto t = FileText(p);\n", [1]),
            ("LetTimePass(10);\nstd::ifstream in(path);\n", [1]),
            ("{\n  LetTimePass(1);\n  x = 1;\n}\nCapture(shot);\n", []),
            ("while (!done) {\n  Click();\n  LetTimePass(700);\n}\n", []),
            ("LetTimePass(1000);\nreturn ProcessorTicks(pid) - before <= 2;\n", []),
            ("LetTimePass(1);\n// Capture(shot) would be wrong here\n", []),
            ("LetTimePass(1);\nLog(\"Capture(\");\n", []),
            ("/* LetTimePass(1); */\nCapture(shot);\n", []),
        ]
        for text, lines in cases:
            with self.subTest(text=text):
                self.assertEqual([n for n, _ in check_waits.observed_after_time_passes(text)], lines)

    def test_the_check_fails_on_a_road_with_a_sleep_and_names_it(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "tests", "deeper"))
            with open(os.path.join(root, "tests", "Waits.cpp"), "w") as road:
                road.write("void Road() { InputTaken(); }\n")
            with open(os.path.join(root, "tests", "notes.txt"), "w") as other:
                other.write("Pause(1);\n")
            self.assertEqual(check_waits.main(root), 0)
            with open(os.path.join(root, "tests", "deeper", "Sleeps.h"), "w") as road:
                road.write("inline void Road() {\n  usleep(10);\n}\n")
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                self.assertEqual(check_waits.main(root), 1)
            self.assertIn("tests/deeper/Sleeps.h:2: a plain sleep in a road: usleep(10);", printed.getvalue())

    def test_the_check_fails_on_a_read_after_time_passed_and_names_it(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "tests"))
            with open(os.path.join(root, "tests", "Span.cpp"), "w") as road:
                road.write("void Road() {\n  testwait::LetTimePass(300);\n  Capture(shot);\n}\n")
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                self.assertEqual(check_waits.main(root), 1)
            self.assertIn("tests/Span.cpp:2: a capture or a file read after time passed: testwait::LetTimePass(300);",
                          printed.getvalue())


if __name__ == "__main__":
    unittest.main()
