"""The typed-door check on a small tree: what it rejects and what it lets by."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from small_tree import SmallTreeCase  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import command_texts  # noqa: E402

REGISTRATIONS = """
void RegisterCmdSetValue() { RegisterEditorCommand("setValue", &CmdSetValue::LuaEntry, nullptr); }
void RegisterCmdCreate() { RegisterEditorCommand( "createObject", &CmdCreate::LuaEntry, nullptr); }
"""


class CommandTextsCheck(SmallTreeCase):
    def setUp(self):
        super().setUp()
        self.write("tesedit4/commands/Registry.cpp", REGISTRATIONS)

    def faults_of(self, rel, text):
        self.write(rel, text)
        return command_texts.faults(self.root)

    def test_the_command_names_come_from_the_registrations(self):
        self.assertEqual(command_texts.command_names(self.root), {"setValue", "createObject"})

    def test_a_view_that_builds_or_runs_a_raw_text_is_rejected(self):
        cases = [
            ("a runner called", 'void F() {\n  ExecuteCommandString(text, nullptr, 0, L"");\n}\n',
             "tesedit4/panels/View.cpp:2: calls ExecuteCommandString"),
            ("the other runner", "bool ok = RunCommandText(text, nullptr, 0, caption);\n",
             "tesedit4/panels/View.cpp:1: calls RunCommandText"),
            ("a wide literal", 'wxString t = L"setValue(V" + name + L",1)";\n',
             'tesedit4/panels/View.cpp:1: builds a "setValue(" command text'),
            ("a format text", 'Format(L"createObject(%s)", name);\n',
             'tesedit4/panels/View.cpp:1: builds a "createObject(" command text'),
            ("a raw literal", 'auto t = R"x(\nsetValue(VA,1)\n)x";\n',
             'tesedit4/panels/View.cpp:1: builds a "setValue(" command text'),
            ("after a block comment over lines", '/* one\n two */\nauto t = "setValue(";\n',
             'tesedit4/panels/View.cpp:3: builds a "setValue(" command text'),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                found = self.faults_of("tesedit4/panels/View.cpp", text)
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(expected), found[0])

    def test_what_is_not_a_hand_built_command_passes(self):
        cases = [
            ("a comment naming the texts", '// runs "setValue(VA,1)" and ExecuteCommandString\nint a;\n'),
            ("a block comment", '/* ExecuteCommandString("createObject(") */\n'),
            ("a runner's name inside a literal", 'Log(L"ExecuteCommandString failed");\n'),
            ("an unregistered command", 'auto t = L"getValue(VA)";\n'),
            ("a longer name that ends like a command", 'auto t = L"presetValue(1)";\n'),
            ("the typed door", 'TEditCommand::SetValue(object, field, TCommandValue::Int(1)).Run();\n'),
            ("a quote in a character literal", "char q = '\"'; auto t = L\"x\";\n"),
        ]
        for what, text in cases:
            with self.subTest(what):
                self.assertEqual(self.faults_of("tesedit4/panels/View.cpp", text), [])

    def test_the_door_itself_and_tests_may_build_texts(self):
        text = 'ExecuteCommandString(L"setValue(VA,1)", nullptr, 0, L"");\n'
        for rel in ("tesedit4/datalayer/EditCommand.cpp", "tesedit4/panels/tests/ViewTest.cpp",
                    "tesedit4/commands/tests/DoorTest.cpp", "engine/lua/CommandSystem.cpp"):
            with self.subTest(rel):
                self.assertEqual(self.faults_of(rel, text), [])
                os.remove(os.path.join(self.root, rel))

    def test_the_rest_of_the_doors_layer_the_layers_over_it_and_its_header_are_checked(self):
        text = 'ExecuteCommandString(L"setValue(VA,1)", nullptr, 0, L"");\n'
        for rel in ("tesedit4/commands/TreeActions.cpp", "tesedit4/datalayer/Rows.cpp",
                    "tesedit4/datalayer/EditCommand.h", "tesedit4/structure_dialogs/DlgExecuteCommand.cpp"):
            with self.subTest(rel):
                found = self.faults_of(rel, text)
                self.assertEqual(len(found), 2, found)
                self.assertTrue(found[0].startswith(rel + ":1: "), found[0])
                os.remove(os.path.join(self.root, rel))


if __name__ == "__main__":
    unittest.main()
