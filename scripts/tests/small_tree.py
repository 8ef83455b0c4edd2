"""A temporary tree of source files for the checks' tests."""
import os
import tempfile
import unittest


class SmallTreeCase(unittest.TestCase):
    """Each test gets a fresh folder; write() puts a file in it, folders made as needed."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
