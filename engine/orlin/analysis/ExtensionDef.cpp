#include "orlin/analysis/ExtensionDef.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>

ExtensionDef::~ExtensionDef() {
    // An extension never leaves its functions in a table that outlives it.
    if (attachedTo != nullptr) {
        CompileContext context;
        DetachMembers(context);
    }
    DeleteAll(functions);
}

bool ExtensionDef::Check(CompileContext& context) {
    if (!typeParams.empty()) return true;
    for (FunctionDef* function : functions)
        if (function != nullptr) function->Check(context);
    return true;
}

ClassDef* ExtensionDef::ExtendedClass(CompileContext& context) {
    if (attachedTo != nullptr) return attachedTo;
    if (typeName == "Array") return &ArrayClass();
    const int16_t name = InternSymbol(typeName);
    bpType type(kTypeClass);
    if (const uint8_t* kind = TypeNameTable().Find(name)) type = bpType(*kind);
    else type.name = name;
    type.Resolve(context, nullptr);
    return type.classDef;
}

namespace {

// The receiver of a member of an extension of a primitive type (string,
// int, ...) is a value of that kind, as the values it is called on are;
// the tree names the extended type as a class.
void GiveReceiverTheKind(FunctionDef& function, int16_t typeName) {
    const uint8_t* kind = TypeNameTable().Find(typeName);
    // "Array" names the class of every array, whose receivers keep their
    // own array types.
    if (kind == nullptr || *kind == kTypeArray || function.params.empty() || function.params.front() == nullptr)
        return;
    bpParam& receiver = *function.params.front();
    if (receiver.name != kSymThis || receiver.type.kind != kTypeClass || receiver.type.name != typeName) return;
    const uint8_t isRef = receiver.type.isRef;
    receiver.type = bpType(*kind);
    receiver.type.isRef = isRef;
}

} // namespace

void ExtensionDef::AttachMembers(CompileContext& context) {
    ClassDef* extended = ExtendedClass(context);
    if (extended == nullptr) return;
    attachedTo = extended;
    const int16_t extendedName = InternSymbol(typeName);
    for (FunctionDef* function : functions) {
        if (function == nullptr) continue;
        if (function->virtualKind != 0) {
            context.AddError(function, "extension can't be virtual or override");
            continue;
        }
        function->owner = extended;
        GiveReceiverTheKind(*function, extendedName);
        if (typeParams.empty()) function->ResolveSignature(context);
        INode* replacedEntry = nullptr;
        if (extended->EnterExtensionFunction(function, context, !typeParams.empty(), replacedEntry) &&
            replacedEntry != nullptr)
            replaced.emplace_back(function, replacedEntry);
    }
}

namespace {

// Takes function out of an overload set entry; the set goes when it holds
// one function or none.
void RemoveFromSet(ClassDef& owner, INode*& entry, FunctionDef* function) {
    auto* set = static_cast<OverloadNode*>(entry);
    std::vector<FunctionDef*>& list = set->functions;
    list.erase(std::remove(list.begin(), list.end(), function), list.end());
    if (list.size() > 1) return;
    if (list.size() == 1) entry = list.front();
    else entry = nullptr;
    std::vector<OverloadNode*>& sets = owner.overloadSets;
    sets.erase(std::remove(sets.begin(), sets.end(), set), sets.end());
    // The set shares its functions with the class.
    list.clear();
    delete set;
}

} // namespace

void ExtensionDef::DetachMembers(CompileContext& context) {
    ClassDef* extended = ExtendedClass(context);
    if (extended == nullptr) return;
    for (FunctionDef* function : functions) {
        if (function == nullptr || function->virtualKind != 0) continue;
        INode** entry = extended->members.Find(function->name);
        if (entry != nullptr && *entry == function) {
            // A method the function had replaced gets its entry back.
            auto earlier = std::find_if(replaced.begin(), replaced.end(),
                                        [&](const auto& pair) { return pair.first == function; });
            if (earlier != replaced.end()) *entry = earlier->second;
            else extended->members.Remove(function->name);
        } else if (entry != nullptr && *entry != nullptr && (*entry)->tag == kTagOverloadNode) {
            RemoveFromSet(*extended, *entry, function);
            if (*entry == nullptr) extended->members.Remove(function->name);
        }
        std::vector<FunctionDef*>& attached = extended->extensionMethods;
        attached.erase(std::remove(attached.begin(), attached.end(), function), attached.end());
    }
    replaced.clear();
    attachedTo = nullptr;
}
