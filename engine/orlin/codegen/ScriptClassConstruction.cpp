/*
 * Looks up script classes in the last compiled batch by the name of a base class, describes them,
 * and constructs their objects. Both the listing and MakeScriptObject use the first constructor
 * and leave out null parameters and the script's this, so a leading count means the same in both.
 * Construction fills one slot array, leading values first and converted settings after, then
 * invokes the constructor and releases the converted values.
 */
#include "orlin/codegen/ScriptClassConstruction.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"

#include <cstring>

namespace {

constexpr size_t kMaxArguments = 16;

bool DerivesFrom(const ClassDef* owner, const char* base) {
    // Starts at the parent, so a class that itself bears the base name does not count as derived
    // from it.
    for (const ClassDef* at = owner != nullptr ? owner->baseClass : nullptr; at != nullptr; at = at->baseClass)
        if (at->name >= 0 && std::strcmp(SymbolName(at->name), base) == 0) return true;
    return false;
}

} // namespace

ClassDef* LastCompiledClassDerivedFrom(const char* base) {
    for (ClassDef* found : LastCompiledGameClasses())
        if (DerivesFrom(found, base)) return found;
    return nullptr;
}

namespace {

int32_t ParameterKind(const bpType& type) {
    switch (type.kind) {
    case kTypeString: return 1;
    case kTypeBool: return 2;
    case kTypeClass: return 3;
    // A path is set from a JSON string, so it is listed as text; other structs and arrays share 0
    // with the numbers.
    case kTypeStruct: return std::strcmp(type.name >= 0 ? SymbolName(type.name) : "", "path") == 0 ? 1 : 0;
    default: return 0;
    }
}

} // namespace

std::vector<TScriptClassInfo> LastCompiledClassesDerivedFrom(const char* base, size_t leading) {
    std::vector<TScriptClassInfo> found;
    for (ClassDef* owner : LastCompiledGameClasses()) {
        if (!DerivesFrom(owner, base)) continue;
        TScriptClassInfo info;
        info.owner = owner;
        info.name = ScriptClassName(*owner);
        if (owner->constructors != nullptr && !owner->constructors->functions.empty()) {
            size_t position = 0;
            for (bpParam* param : owner->constructors->functions.front()->params) {
                // position advances only for real parameters, since the earlier tests
                // short-circuit: for (this, a, b, c) with leading 1, a is passed over and b and c
                // are listed.
                if (param == nullptr || param->name == kSymThis || position++ < leading) continue;
                info.parameters.emplace_back(SymbolName(param->name), ParameterKind(param->type));
            }
        }
        // Climbs through the script classes and stops at the first native one, so methods
        // inherited from a script parent are listed too.
        for (const ClassDef* at = owner; at != nullptr && !at->isNative; at = at->baseClass)
            for (const FunctionDef* method : at->methods)
                if (method != nullptr && method->virtualKind == 2) info.overrides.emplace_back(SymbolName(method->name));
        found.push_back(std::move(info));
    }
    return found;
}

const char* ScriptClassName(const ClassDef& owner) { return owner.name >= 0 ? SymbolName(owner.name) : ""; }

void* MakeScriptObject(ClassDef& owner, const std::vector<MirValue>& leading,
                       const rapidjson::Value* settings, const TScriptArgumentSource& source) {
    if (owner.constructors == nullptr || owner.constructors->functions.empty()) return nullptr;
    FunctionDef* constructor = owner.constructors->functions.front();
    std::vector<bpParam*> parameters;
    for (bpParam* param : constructor->params)
        if (param != nullptr && param->name != kSymThis) parameters.push_back(param);
    // Keeps every later write inside slots: 2 leading values and 14 settings fill all 16, while a
    // 17th parameter gives null before anything is converted.
    if (parameters.size() < leading.size() || parameters.size() > kMaxArguments) return nullptr;
    MirValue slots[kMaxArguments]{};
    for (size_t i = 0; i < leading.size(); ++i) slots[i] = leading[i];
    ScriptValueList values;
    const bool object = settings != nullptr && settings->IsObject();
    for (size_t i = leading.size(); i < parameters.size(); ++i) {
        const char* name = SymbolName(parameters[i]->name);
        // Settings that are null or no object count as having no members, so each remaining
        // parameter gets its default.
        const rapidjson::Value* value = object && settings->HasMember(name) ? &(*settings)[name] : nullptr;
        ConvertSettingArgument(value, parameters[i]->type, name, slots, i, values, source);
    }
    void* made = InvokeArgs(constructor, int32_t(parameters.size()), slots);
    // Must follow the call, as the slots point at texts, wrappers, arrays and boxes this list
    // releases. It also runs when the constructor failed and made is null.
    values.Clear();
    return made;
}
