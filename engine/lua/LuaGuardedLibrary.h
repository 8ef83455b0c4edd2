// The standard functions through which Lua code could slip past a run
// guard (LuaRunGuard.h), made to keep it in front; scripts keep the whole
// of Lua's libraries.
// - debug.sethook and debug.gethook: a hook the code sets goes behind the
//   running guard's, and is what gethook reports.
// - setmetatable and debug.setmetatable: a finalizer (__gc) written in Lua
//   runs with every hook off, at any allocation, long after the code that
//   made it: no guard could stop one that loops, and a collection or the
//   state's close would hang on it. Each such finalizer, found on the
//   metatable when it is set, is wrapped to run in a thread of its own
//   under a guard of its own: stopped (one line in the log) after
//   kFinalizerMs, or once it makes the state grow by kFinalizerGrowthMiB;
//   inside a run that is being stopped it does not start. A __gc stored
//   into a metatable after it was set runs as Lua runs it.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

inline constexpr int64_t kFinalizerMs = 500;
inline constexpr size_t kFinalizerGrowthMiB = 64;

// Once, after the standard libraries are open.
void GuardStandardLibrary(lua_State* L);
