"""The include direction check on a small tree: the running game's layers."""
import importlib.util
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from small_tree import SmallTreeCase  # noqa: E402

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)
spec = importlib.util.spec_from_file_location("check_layers", os.path.join(SCRIPTS, "check-layers.py"))
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


class GameLayersCheck(SmallTreeCase):
    def setUp(self):
        super().setUp()
        self.write("engine/game/services/TGameState.h", "#pragma once\n")
        self.write("engine/game/control/TGameControl.h", '#include "game/services/TGameState.h"\n')
        for part in ("actions", "objects", "scenes", "entities", "scripting"):
            self.write(f"engine/game/{part}/Part.h", "#pragma once\n")

    def faults_of(self, rel, text):
        self.write(rel, text)
        return check_layers.include_faults(self.root)

    def test_the_control_sits_above_its_parts_and_their_services_below(self):
        services = check_layers.level_of("engine/game/services")[1]
        control = check_layers.level_of("engine/game/control")[1]
        for part in ("actions", "objects", "scenes", "entities", "scripting"):
            with self.subTest(part):
                level = check_layers.level_of(f"engine/game/{part}")[1]
                self.assertLess(services, level)
                self.assertLess(level, control)

    def test_a_part_that_includes_the_control_is_rejected(self):
        for part in ("actions", "objects", "scenes", "entities", "scripting"):
            with self.subTest(part):
                rel = f"engine/game/{part}/Uses.cpp"
                found = self.faults_of(rel, '#include "game/control/TGameControl.h"\n')
                os.remove(os.path.join(self.root, rel))
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(f"{rel}:1: engine/game/{part} "), found[0])
                self.assertIn("includes engine/game/control/TGameControl.h", found[0])

    def test_the_services_may_not_include_a_part(self):
        found = self.faults_of("engine/game/services/Uses.h", '#include "game/scenes/Part.h"\n')
        self.assertEqual(len(found), 1, found)
        self.assertIn("includes engine/game/scenes/Part.h", found[0])

    def test_a_part_on_one_above_it_is_rejected(self):
        found = self.faults_of("engine/game/objects/Uses.cpp", '#include "game/actions/Part.h"\n')
        self.assertEqual(len(found), 1, found)
        self.assertIn("includes engine/game/actions/Part.h", found[0])

    def test_what_points_down_or_sideways_passes(self):
        cases = [
            ("a part on the services", "engine/game/actions/Uses.cpp", '#include "game/services/TGameState.h"\n'),
            ("a part on one it runs over", "engine/game/actions/Uses.cpp", '#include "game/objects/Part.h"\n'),
            ("the control on a part", "engine/game/control/Uses.cpp", '#include "game/scenes/Part.h"\n'),
            ("a part's test on the control", "engine/game/scenes/tests/UsesTest.cpp",
             '#include "game/control/TGameControl.h"\n'),
        ]
        for what, rel, text in cases:
            with self.subTest(what):
                found = self.faults_of(rel, text)
                os.remove(os.path.join(self.root, rel))
                self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
