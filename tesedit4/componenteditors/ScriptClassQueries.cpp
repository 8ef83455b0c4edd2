/*
 * Turns what the script compiler knows about classes and enums into plain names, parameter codes
 * and value lists for the component editors. A behaviour class is looked up by name, first in the
 * game's class table and then in a map that SetPluginClasses replaces as a whole, so a plug-in's
 * class is found only after that call. ConstructorParameters sends each parameter it lists through
 * ParamTypeOf, where 0 marks a type without an editor row. The entries handed out carry bare
 * pointers to class and enum definitions that stay owned elsewhere.
 */
#include "componenteditors/ScriptClassQueries.h"

#include "componenteditors/ComponentKinds.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DataTableClasses.h"
#include "orlin/codegen/GameScripts.h"

#include <cstring>
#include <unordered_map>

namespace {

// The object store's table count; its header cannot sit beside the
// language's type kinds.
constexpr int32_t kDataTables = 44;

// A negative symbol stands for no name and gives an empty string, so it does not reach SymbolName.
const char* NameOf(int16_t symbol) { return symbol >= 0 ? SymbolName(symbol) : ""; }

bool IsIntegral(uint8_t kind) {
    return kind == kTypeInt || kind == kTypeChar || kind == kTypeLong || kind == kTypeByte;
}

bool IsFloating(uint8_t kind) { return kind == kTypeFloat || kind == kTypeDouble; }

bool IsStructNamed(const bpType& type, const char* name) {
    return type.kind == kTypeStruct && std::strcmp(NameOf(type.name), name) == 0;
}

// Compares pointers, so a script class derived from a table's class is not taken for that table.
// The null check comes first because a null owner would otherwise match a table whose class is
// null.
int32_t TableOfClass(const ClassDef* owner) {
    if (owner == nullptr) return -1;
    for (int32_t table = 0; table < kDataTables; ++table)
        if (DataTableClass(table) == owner) return table;
    return -1;
}

int32_t ArrayParamType(const bpType& element, EnumDef*& enumDef) {
    if (element.kind == kTypeBool) return kParamBoolArray;
    if (IsIntegral(element.kind)) return kParamIntArray;
    if (IsFloating(element.kind)) return kParamFloatArray;
    if (element.kind == kTypeString) return kParamTextArray;
    if (element.kind == kTypeEnum) {
        enumDef = element.enumDef;
        return kParamEnumArray;
    }
    if (IsStructNamed(element, "point")) return kParamPointArray;
    if (IsStructNamed(element, "path")) return kParamPathList;
    return 0;
}

// Clears enumDef before anything else, so that after the call it is set just for an enum or an
// array of enums, whatever the caller passed in.
int32_t ParamTypeOf(const bpType& type, EnumDef*& enumDef) {
    enumDef = nullptr;
    if (type.kind == kTypeBool) return kParamBool;
    if (IsIntegral(type.kind)) return kParamInt;
    if (IsFloating(type.kind)) return kParamFloat;
    if (type.kind == kTypeString) return kParamText;
    if (type.kind == kTypeEnum) {
        enumDef = type.enumDef;
        return kParamEnum;
    }
    if (IsStructNamed(type, "point")) return kParamPoint;
    if (IsStructNamed(type, "path")) return kParamPath;
    if (type.kind == kTypeClass) {
        const int32_t table = TableOfClass(type.classDef);
        // The table number is added to the base code: a class of table 4 becomes kParamObjectBase
        // + 4. A class that belongs to no table gives 0.
        return table >= 0 ? kParamObjectBase + table : 0;
    }
    // Looks one level deep: ArrayParamType has no case for arrays or classes, so an array of
    // either gives 0.
    if (type.kind == kTypeArray && !type.args.empty()) return ArrayParamType(type.args.front(), enumDef);
    return 0;
}

std::unordered_map<int16_t, ClassDef*>& PluginClassMap() {
    static std::unordered_map<int16_t, ClassDef*> table;
    return table;
}

ClassDef* FindBehaviourClass(const std::string& className) {
    const int16_t symbol = InternSymbol(className);
    // A key can be present with a null class; that counts as not found and the plug-ins are asked
    // next.
    if (ClassDef** found = GameClassTable().Find(symbol); found != nullptr && *found != nullptr) return *found;
    const auto plugin = PluginClassMap().find(symbol);
    return plugin != PluginClassMap().end() ? plugin->second : nullptr;
}

} // namespace

// Replaces the former set, so an empty list leaves no plug-in class. Of two classes with the same
// name the later one stays.
void SetPluginClasses(const std::vector<ClassDef*>& classes) {
    PluginClassMap().clear();
    for (ClassDef* owner : classes)
        if (owner != nullptr) PluginClassMap()[owner->name] = owner;
}

std::vector<ScriptClassEntry> DirectSubclasses(const std::string& baseClass) {
    std::vector<ScriptClassEntry> found;
    // The game's batch, not a plug-in compiled after it.
    for (ClassDef* owner : GameBatchClasses())
        if (owner != nullptr && owner->baseClass != nullptr && baseClass == NameOf(owner->baseClass->name))
            found.push_back({NameOf(owner->name), owner});
    return found;
}

bool ConstructorParameters(const std::string& className, size_t leading, std::vector<ScriptParameter>& out) {
    out.clear();
    if (className.empty()) return false;
    ClassDef* owner = FindBehaviourClass(className);
    if (owner == nullptr || owner->constructors == nullptr || owner->constructors->functions.empty()) return false;
    size_t position = 0;
    for (const bpParam* param : owner->constructors->functions.front()->params) {
        // The order of the tests matters: the this parameter leaves the condition before position
        // is raised and so does not use up a leading place. With leading 1, the list (this, a, b)
        // yields just b.
        if (param == nullptr || param->name == kSymThis || position++ < leading) continue;
        ScriptParameter entry;
        entry.name = NameOf(param->name);
        // A type that maps to 0 is still listed; the caller decides what to do with it.
        entry.paramType = ParamTypeOf(param->type, entry.enumDef);
        out.push_back(std::move(entry));
    }
    return true;
}

const char* ScriptClassNameOf(const ClassDef* owner) { return owner != nullptr ? NameOf(owner->name) : ""; }

std::vector<std::pair<std::string, int64_t>> EnumMembers(const EnumDef* enumDef) {
    std::vector<std::pair<std::string, int64_t>> members;
    if (enumDef == nullptr) return members;
    for (const EnumValueEntry& entry : enumDef->entries) members.emplace_back(entry.name, int64_t(entry.value));
    return members;
}
