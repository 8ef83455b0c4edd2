#pragma once

// Objects of a game's script classes made by the engine: the class found
// among the batch compiled last by the engine class it derives from, and an
// object made through its first constructor, the engine's leading arguments
// (a wrapper, an id) first and every further parameter from the member of
// its name in the JSON settings (ScriptArguments.h).

#include "orlin/codegen/ScriptArguments.h"

#include <string>
#include <utility>
#include <vector>

class ClassDef;

// The first class of the last compiled batch derived from the engine class
// of that name; null when there is none.
ClassDef* LastCompiledClassDerivedFrom(const char* base);
const char* ScriptClassName(const ClassDef& owner);

// A compiled class as the engine lists it: its constructor's parameters
// after the leading ones (kind 0 number, 1 text, 2 flag, 3 object) and the
// hooks of its engine base it overrides.
struct TScriptClassInfo {
    ClassDef* owner = nullptr;
    std::string name;
    std::vector<std::pair<std::string, int32_t>> parameters;
    std::vector<std::string> overrides;
};
// The classes of the last compiled batch derived from the engine class,
// each with the parameters after the first leading ones.
std::vector<TScriptClassInfo> LastCompiledClassesDerivedFrom(const char* base, size_t leading);

// The new object with one reference, or null (no constructor, too many
// parameters, a failing constructor). settings null: every parameter
// missing.
void* MakeScriptObject(ClassDef& owner, const std::vector<MirValue>& leading,
                       const rapidjson::Value* settings, const TScriptArgumentSource& source);
