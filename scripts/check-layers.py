#!/usr/bin/env python3
"""Checks that every #include of an engine or editor library points down.

A library may include its own headers and those of lower layers only; upward
calls go through interfaces the lower library declares. CMake accepts cycles
between static libraries, so this script is what keeps the arrows honest.
Tests, benchmarks, fuzzers and the program entries may include anything.

The layers follow what each library uses, lowest first:
- the data foundation (platform, object store, game schema, files);
- the engine's services, in their subsystem order: tweens (pure functions,
  used by the renderer's transitions and the fonts' effects as much as by the
  game), rendering, fonts, skeletons and particles, sound, the Lua binding,
  the script language, the UI toolkit, the language services that write
  into its editors, and the debug console;
- the running game, the scene layer that calls those services the way a
  scene layer calls its servers: lowest what its parts ask of the game
  control (game/services), then the parts, each on the ones it runs over
  (entity systems, scene objects, scenes, actions, script attachments), and
  the game control over them, which calls them every frame while they call
  it back only through the services;
- the editor, one layer per folder (datalayer lowest).

The editor edits only through the typed door: the check of
scripts/command_texts.py runs here too.
"""
import os
import re
import sys

import command_texts

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# folder (relative to the root) -> layer; longest prefix wins
LEVELS = {
    "engine/platform": 1,
    "engine/data/store": 2,
    "engine/data/schema": 3,
    "engine/files": 4,
    "engine/tween": 5,
    "engine/render": 10,
    "engine/text": 11,
    "engine/animation": 12,
    "engine/sound": 13,
    "engine/lua": 14,
    # the front end fills the syntax tree and the compile context of
    # semantic analysis, so analysis sits below it
    "engine/orlin/analysis": 15,
    "engine/orlin/frontend": 16,
    # the code layer under the compiler knows nothing of the syntax tree
    "engine/orlin/ir": 16.5,
    # the run-time natives compiled code shares layouts with; they read the
    # checker's class records
    "engine/orlin/runtime": 16.7,
    "engine/orlin/codegen": 17,
    # the built-in library's units, stored by the tool over the code layer
    "engine/orlin/library": 17.5,
    # the language services write their colours, markers and popups into
    # the toolkit's editors, through the interface the toolkit declares
    "engine/ui": 18,
    "engine/orlin/services": 19,
    "engine/debug": 20,
    # The running game. What its parts ask of the game control, declared
    # beneath them, with the pads, store clients and tween lists it owns;
    # then the parts, each on what it runs over: the entity registry and its
    # components, the scene objects and characters whose entities they are,
    # the scenes and interfaces that hold them (with the passes that update
    # and draw their entities), the action interpreter that moves and changes
    # them all, the script attachments over every kind; the game control on
    # top, which drives them every frame and implements the services.
    "engine/game/services": 59,
    "engine/game/entities": 60,
    "engine/game/objects": 61,
    "engine/game/scenes": 62,
    "engine/game/actions": 63,
    "engine/game/scripting": 64,
    "engine/game/control": 65,
    # The editor, one layer per folder in the order its parts use each
    # other: the data layer under the commands, the window and its widgets
    # above both, the main frame and the views built on it, the entry last.
    "tesedit4/datalayer": 100,
    "tesedit4/commands": 101,
    # the HTTP transfers, which the window loop polls when it idles
    "tesedit4/http": 101.5,
    "tesedit4/window": 102,
    # every part of the editor chooses files through it; it needs only the
    # window's SDL handle as the chooser's parent
    "tesedit4/filedialog": 102.5,
    "tesedit4/application": 103,
    "tesedit4/objectlists": 104,
    # the paint boxes the field controls show sit under them; the tools
    # and tool boxes over the panels, whose side panels reach a tool
    # through an interface the panel declares
    "tesedit4/paintbox": 104.5,
    "tesedit4/fieldcontrols": 105,
    "tesedit4/panels": 106,
    "tesedit4/canvas": 106.5,
    "tesedit4/workspaces": 107,
    # the Shaders page and its build, a library over the other pages' parts
    "tesedit4/workspaces/shaders": 108,
    "tesedit4/blocks": 109,
    # the audio editor uses the component editors' curve editors, not the
    # reverse
    "tesedit4/componenteditors": 110,
    "tesedit4/audioeditor": 111,
    "tesedit4/structure_dialogs": 112,
    "tesedit4/application_dialogs": 113,
    "tesedit4/texts": 114,
    "tesedit4/build": 115,
    "tesedit4/jobs": 116,
    "tesedit4/plugins": 117,
    "tesedit4/debugger": 118,
    "tesedit4/program": 119,
}
UNCHECKED = ("/tests/", "/bench/", "/fuzz/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def level_of(rel):
    best = None
    for prefix, level in LEVELS.items():
        if rel == prefix or rel.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, level)
    return best


def resolve(root, src_dir, name):
    for base in (src_dir, os.path.join(root, "engine"), os.path.join(root, "tesedit4")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.exists(candidate):
            return os.path.relpath(candidate, root)
    return None


def include_faults(root):
    """Every include of the tree under root that points up, and every folder
    with sources but no layer."""
    errors = []
    for top in ("engine", "tesedit4"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(dirpath, root)
            if any(u in "/" + rel_dir + "/" for u in UNCHECKED):
                continue
            sources = [f for f in files if f.endswith((".h", ".hpp", ".cpp", ".inl", ".inc"))]
            if not sources:
                continue
            own = level_of(rel_dir)
            if own is None:
                errors.append(f"{rel_dir}: sources in a folder without a layer; add it to LEVELS")
                continue
            for f in sources:
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for lineno, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(root, dirpath, m.group(1))
                        if target is None:
                            continue
                        theirs = level_of(os.path.dirname(target))
                        if theirs and theirs[1] > own[1]:
                            errors.append(f"{os.path.relpath(path, root)}:{lineno}: "
                                          f"{own[0]} (layer {own[1]}) includes {target} "
                                          f"(layer {theirs[1]})")
    return errors


def main():
    errors = include_faults(ROOT)
    for e in errors:
        print(e)
    if errors:
        print(f"{len(errors)} problem(s): declare an interface in the lower library instead.")
    texts = command_texts.faults(ROOT)
    for e in texts:
        print(e)
    if texts:
        print(f"{len(texts)} command text(s) built or run outside the typed door.")
    if errors or texts:
        return 1
    print("layer check: all includes point down, every edit goes through the typed door")
    return 0


if __name__ == "__main__":
    sys.exit(main())
