"""Checks that the editor edits only through the typed door.

No part of the editor, the commands and the data layer included, builds a
command text of its own: it calls the typed makers of TEditCommand
(datalayer/EditCommand.h), which quote every text and format every number in
one place, and runs them through the door. So no file but the door's own
may call the runners of raw texts (ExecuteCommandString, RunCommandText) or
hold a string literal that starts a command of the editor's command language
("setValue(", "createObject(" ...). The command names are read from the
registrations in tesedit4/commands, so a new command is covered the day it
is registered. Tests may build any text.
"""
import os
import re

RUNNERS = ("ExecuteCommandString", "RunCommandText")
UNCHECKED = ("/tests/", "/bench/", "/fuzz/")
SOURCES = (".h", ".hpp", ".cpp", ".inl", ".inc")
# file -> why it may build and run a raw text
EXCEPTIONS = {
    "tesedit4/datalayer/EditCommand.cpp": "the door: its makers build every text, its runner runs them",
}
REGISTRATION = re.compile(r'RegisterEditorCommand\(\s*"([A-Za-z_]\w*)"')


def command_names(root):
    names = set()
    folder = os.path.join(root, "tesedit4", "commands")
    for dirpath, _, files in os.walk(folder):
        if "/tests" in dirpath[len(folder):]:
            continue
        for f in files:
            if f.endswith(SOURCES):
                with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as fh:
                    names.update(REGISTRATION.findall(fh.read()))
    return names


def code_and_literals(text):
    """The text with comments and literals blanked, and the literals with
    their line numbers. Line breaks stay, so a line number holds."""
    code, literals = [], []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            code.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                     or text[i - 1] in "Lu8U"):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            end = n if close < 0 else close + len(delimiter) + 2
            literals.append((line, text[open_paren + 1:close if close >= 0 else n]))
            line += text.count("\n", i, end)
            code.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                literals.append((line, text[i + 1:j]))
            code.append('""')
            i = j + 1
        else:
            if c == "\n":
                line += 1
            code.append(c)
            i += 1
    return "".join(code), literals


def checked(rel):
    return rel.startswith("tesedit4/") and not any(u in "/" + rel for u in UNCHECKED)


def file_faults(rel, text, names):
    if rel in EXCEPTIONS:
        return []
    faults = []
    code, literals = code_and_literals(text)
    for lineno, source_line in enumerate(code.split("\n"), 1):
        for runner in RUNNERS:
            if re.search(r"\b" + runner + r"\b", source_line):
                faults.append(f"{rel}:{lineno}: calls {runner}; build the command with TEditCommand")
    starts = re.compile(r"\b(" + "|".join(sorted(names)) + r")\(") if names else None
    for lineno, literal in literals:
        found = starts.search(literal) if starts else None
        if found:
            faults.append(f'{rel}:{lineno}: builds a "{found.group(1)}(" command text by hand; '
                          "use the typed door (datalayer/EditCommand.h)")
    return faults


def faults(root):
    names = command_names(root)
    out = []
    for dirpath, _, files in os.walk(os.path.join(root, "tesedit4")):
        for f in sorted(files):
            if not f.endswith(SOURCES):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if not checked(rel):
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                out.extend(file_faults(rel, fh.read(), names))
    return sorted(out)
