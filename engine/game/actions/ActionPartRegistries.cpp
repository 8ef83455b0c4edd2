/*
 * Maps action command ids to the Lua and compiled functions registered for them, as parts or as
 * hooks, in tables behind one static. Compiled functions are held by a counted reference and Lua
 * parts by an integer reference, given back on replacement or clearing, while Lua hooks are held
 * by name alone. A change to a hook table is followed by recomputing actionPartHooksRegistered,
 * which tells whether a hook exists without a lookup.
 */
#include "game/actions/ActionPartRegistries.h"

#include "data/schema/TSAction.h"
#include "lua/LuaFrameCalls.h"
#include "orlin/codegen/ScriptFunctions.h"

#include <unordered_map>

namespace {

using TFunctionMap = std::unordered_map<int32_t, ScriptFunction*>;

struct TRegistries {
    std::unordered_map<int32_t, int32_t> LuaActionParts;
    TFunctionMap ScriptActionParts;
    TFunctionMap ScriptActionPartHooks;
    std::unordered_map<int32_t, std::string> LuaActionPartHooks;
};

// Built on the first call, so registration works even from another file's static initialiser.
TRegistries& Registries() {
    static TRegistries registries;
    return registries;
}

// The previous entry is released after the new one is in place, so a
// function that was its own replacement stays alive.
void SetFunction(TFunctionMap& map, int32_t command, ScriptFunction* function) {
    ScriptFunction* previous = nullptr;
    if (auto found = map.find(command); found != map.end()) {
        previous = found->second;
        map.erase(found);
    }
    // Null only unregisters: the old entry is already gone and nothing is stored, so the map never
    // holds a null function.
    if (function) {
        function->AddRef();
        map[command] = function;
    }
    if (previous) previous->Release();
}

void UpdateHooksRegistered() {
    const TRegistries& registries = Registries();
    actionPartHooksRegistered =
        !registries.ScriptActionPartHooks.empty() || !registries.LuaActionPartHooks.empty();
}

ScriptFunction* FindFunction(const TFunctionMap& map, int32_t command) {
    const auto found = map.find(command);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

bool actionPartHooksRegistered = false;

void RegisterLuaActionPart(int32_t command, int32_t reference) {
    auto& parts = Registries().LuaActionParts;
    if (auto found = parts.find(command); found != parts.end()) ReleaseLuaReference(found->second);
    parts[command] = reference;
}

void RegisterScriptActionPart(int32_t command, ScriptFunction* function) {
    SetFunction(Registries().ScriptActionParts, command, function);
}

// Stores no function; it marks the id, so that the dispatch expects a Lua part to answer a
// condition besides wait.
void RegisterIfActionPart(int32_t command) {
    RegisterBlockCommand(command);
}

void RegisterScriptActionPartHook(int32_t command, ScriptFunction* function) {
    SetFunction(Registries().ScriptActionPartHooks, command, function);
    UpdateHooksRegistered();
}

void RegisterLuaActionPartHook(int32_t command, const std::string& functionName) {
    if (functionName.empty())
        Registries().LuaActionPartHooks.erase(command);
    else
        Registries().LuaActionPartHooks[command] = functionName;
    UpdateHooksRegistered();
}

bool FindLuaActionPart(int32_t command, int32_t& reference) {
    const auto& parts = Registries().LuaActionParts;
    const auto found = parts.find(command);
    if (found == parts.end()) return false;
    reference = found->second;
    return true;
}

// The result carries no added reference, so a caller that runs it must hold its own in case the
// function unregisters itself.
ScriptFunction* FindScriptActionPart(int32_t command) {
    return FindFunction(Registries().ScriptActionParts, command);
}

ScriptFunction* FindScriptActionPartHook(int32_t command) {
    return FindFunction(Registries().ScriptActionPartHooks, command);
}

// The pointer goes into the map: erasing the hook ends it, and registering another name changes
// the string behind it.
const std::string* FindLuaActionPartHook(int32_t command) {
    const auto& hooks = Registries().LuaActionPartHooks;
    const auto found = hooks.find(command);
    return found == hooks.end() ? nullptr : &found->second;
}

void ClearActionPartRegistries() {
    TRegistries& registries = Registries();
    for (const auto& [command, reference] : registries.LuaActionParts)
        ReleaseLuaReference(reference);
    // Emptied by swap before the first Release, so that code a Release sets off finds empty maps
    // and cannot disturb the loops below.
    TFunctionMap scriptParts, scriptHooks;
    scriptParts.swap(registries.ScriptActionParts);
    scriptHooks.swap(registries.ScriptActionPartHooks);
    registries.LuaActionParts.clear();
    registries.LuaActionPartHooks.clear();
    UpdateHooksRegistered();
    for (const auto& [command, function] : scriptParts)
        function->Release();
    for (const auto& [command, function] : scriptHooks)
        function->Release();
}
