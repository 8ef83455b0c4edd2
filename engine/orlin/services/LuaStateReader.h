#pragma once

// What the Lua service reads of the running Lua state for colouring and
// completion, without running the game's code on a keystroke: tables are
// read raw (no __index or __pairs of a script runs), and the engine's own
// userdata (objects and object lists) are indexed through the engine's index
// functions with an instruction-count hook that stops any Lua code they might
// reach. Everything runs in protected mode and leaves the stack as it was; an
// error gives nothing.

#include "orlin/services/LAutocompleteData.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;
class TTessarline;

// Instructions a call out of the service may run before it is stopped.
constexpr int kLuaLookupInstructionBudget = 100000;

struct LuaPathKey {
    std::string name;
    int32_t number = 0;
    bool numeric = false;
};

// Whether the global table holds a non-nil value under the name.
bool LuaGlobalIsSet(lua_State* state, const std::string& name);

// The string keys of the global table.
std::vector<std::string> LuaGlobalNames(lua_State* state);

// The completions of the value reached from the global table by the path:
// a table's string keys, an engine list's object names, an engine object's
// identity keys and fields. Appended to out.
void LuaPathCandidates(lua_State* state, TTessarline* root, const std::vector<LuaPathKey>& path,
                       std::vector<LAutocompleteItem>& out);

// The length of a field name's table prefix that completion leaves out, for
// the table of that index and that plural name, at most the field name's
// length.
size_t LuaFieldPrefixLength(int32_t tableIndex, const std::string& pluralName, size_t fieldNameLength);
