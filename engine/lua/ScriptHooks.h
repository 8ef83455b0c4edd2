// Engine code calling the Lua functions that scripts set up as hooks (text
// rendering, action texts, character directions, input and animation events).
// The caller lists the arguments and the results it expects, each result
// prepared with the kind it wants; the boolean says whether the hook ran and
// gave what was expected, else the engine goes on as if there were no hook.
// Results arrive in reverse: the first expected result takes the last value
// the function returned. Every call leaves the Lua stack as it found it.
#pragma once

#include <span>

class TScriptValue;
class TTesObjRef;

// Argument kinds: bool, int, float (in single precision), point, rectangle,
// string, path, object, int list, float list and string list; any other
// makes the call fail without calling.
bool CallLuaHook(const char* function, std::span<const TScriptValue* const> arguments,
                 std::span<TScriptValue* const> results);
// The function kept in the Lua registry under the reference.
bool CallLuaHookReference(int reference, std::span<const TScriptValue* const> arguments,
                          std::span<TScriptValue* const> results);
// One object argument, no result.
bool CallLuaHookWithObject(const char* function, const TTesObjRef& object);
// True when the Lua global of that name is a function.
bool IsLuaGlobalFunction(const char* function);
// True when that global is a Lua function the game's scripts made: not one
// of the engine's environment (require, print, ...), which a name read from a
// savegame must never reach.
bool IsGameScriptFunction(const char* function);
