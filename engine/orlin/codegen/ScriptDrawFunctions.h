#pragma once

// The draw functions of compiled scripts, in three lists by position: -1
// under the scene, 0 over it and under the interfaces, 1 on top. A function
// is at most once in a list; each entry holds one reference. The frame
// drawing runs a position's list after the Lua draw code of that position.
// Main thread only.

class ScriptObject;

// Any other position does nothing; a function already in the list stays
// where it is.
void AddDrawFunc(ScriptObject* function, int position);
// Takes the function from every list.
void RemoveDrawFunc(ScriptObject* function);
// The same for the draw function that ran last (the running one during its
// call), so a draw function can remove itself.
void RemoveCurrentDrawFunc();

// The same for a script's function value (its closure object): the list
// holds it in an entry of its own, which calls it under the script guard
// (a failing call ends that call only) and keeps one reference to it.
void AddScriptDrawFunc(void* closure, int32_t position);
void RemoveScriptDrawFunc(void* closure);

// Calls the list's entries in order, reading the list afresh before each:
// an entry removed during a call moves the later ones down, so the one
// after it waits for the next frame.
void RunScriptDrawFunctions(int position);
// Empties the lists, releasing their entries.
void ClearScriptDrawFunctions();
