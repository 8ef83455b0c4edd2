#pragma once

// System.RegisterActionPartHook of compiled scripts: a function value
// (ActionPart -> bool) becomes the action interpreter's hook of a command;
// Player.RegisterActionPart: a function value (ActiveAction, ActionPart ->
// bool) becomes the part a plug-in claims by its name. Both live in the
// game's registries, which the running game hands over at start; without
// them a registration does nothing. Main thread only.

#include <cstdint>
#include <string>

class ScriptFunction;

// Takes its own reference of the function; null removes the command's hook.
using TActionPartHookRegistry = void (*)(int32_t command, ScriptFunction* function);
void SetActionPartHookRegistry(TActionPartHookRegistry registry);

// The native: the hook calls the function value with the part's wrapper
// under its own guard; a null value only removes the command's hook.
void RegisterClosureActionPartHook(int32_t command, void* closure);

// The game resolves the name among the parts of the plug-in being loaded;
// it takes its own reference of the function.
using TActionPartRegistry = void (*)(const std::string& name, ScriptFunction* function);
void SetActionPartRegistry(TActionPartRegistry registry);

// The native: the part calls the function value with the active action's
// and the part's wrappers under its own guard; true asks the action to wait.
void RegisterClosureActionPart(const std::string* name, void* closure);
