#pragma once

// The small steps the game control takes in the game's Lua state every frame
// (tweens, timers, draw hooks): emptying the stack, pushing a number,
// assigning a global, dropping a function reference. Without a Lua state
// each does nothing.

#include <cstdint>

class TTesObjRef;

void ResetLuaStack();
void PushLuaNumber(double value);
// Assigns the number to the global of that name.
void SetLuaGlobalNumber(const char* name, double value);
// Assigns the object's value (the empty object for an empty handle).
void SetLuaGlobalObject(const char* name, const TTesObjRef& object);
// Frees a registry reference taken for a callback.
void ReleaseLuaReference(int32_t reference);
