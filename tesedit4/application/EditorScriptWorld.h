#pragma once

// The game's compiled scripts as the editor knows them: after each load
// every block container of the game is compiled over the player's API, so
// that the component panels find the behaviour classes and their
// constructors. The editor never runs them: nothing is constructed. UI thread only.

#include <string>

class TTessarline;

// The message when the project's scripts hold more distinct names than the
// process's symbol table takes (no script can be checked then), else empty.
std::string CompileEditorScripts(TTessarline* data);
