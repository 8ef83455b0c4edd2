#pragma once

// What plug-ins and scripts register for action parts. Registered parts serve
// the ids without built-in behaviour (a Lua function by registry reference,
// or a compiled function taking the active action and the part); hooks run
// before the behaviour of any id and may take the part over (a global Lua
// function by name, or a compiled function taking the part). Each registry
// holds one entry per id and owns what it holds: a replaced or removed entry
// releases its reference. Main thread only.

#include <cstdint>
#include <string>

class ScriptFunction;

// A registry reference of a Lua function; the registry owns it.
void RegisterLuaActionPart(int32_t command, int32_t reference);
// Takes one reference; null removes.
void RegisterScriptActionPart(int32_t command, ScriptFunction* function);
// The registered part of the id opens an If block (it answers a condition).
void RegisterIfActionPart(int32_t command);
// Takes one reference; null removes.
void RegisterScriptActionPartHook(int32_t command, ScriptFunction* function);
// The empty name removes.
void RegisterLuaActionPartHook(int32_t command, const std::string& functionName);

bool FindLuaActionPart(int32_t command, int32_t& reference);
ScriptFunction* FindScriptActionPart(int32_t command);
ScriptFunction* FindScriptActionPartHook(int32_t command);
// Null when the id has no Lua hook.
const std::string* FindLuaActionPartHook(int32_t command);
// Any hook at all: the step loop asks before every part and looks no further
// for most games, so the answer is a flag the hook registries keep in step.
extern bool actionPartHooksRegistered;
inline bool HasActionPartHooks() {
    return actionPartHooksRegistered;
}

// Empties every registry, releasing what they hold.
void ClearActionPartRegistries();
