#pragma once

// System.RegisterActionPartHook of compiled scripts: a function value
// (ActionPart -> bool) becomes the action interpreter's hook of a command.
// The hooks live in the game's registry, which the running game hands over
// at start; without it a registration does nothing. Main thread only.

#include <cstdint>

class ScriptFunction;

// Takes its own reference of the function; null removes the command's hook.
using TActionPartHookRegistry = void (*)(int32_t command, ScriptFunction* function);
void SetActionPartHookRegistry(TActionPartHookRegistry registry);

// The native: the hook calls the function value with the part's wrapper
// under its own guard; a null value only removes the command's hook.
void RegisterClosureActionPartHook(int32_t command, void* closure);
