/*
 * Turns script source into the stored text that tests compile from, and reaches the static text
 * fields of compiled classes. The first two functions parse the source, write the tree as bytes
 * and return text starting with '#', or an empty string when a step fails. The other two look a
 * class up by name and work on its static data, so the class has to be compiled first.
 */
#include "StoredScriptText.h"

#include "orlin/analysis/AstWriter.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include <cstring>

// With block set the text is parsed as a block, otherwise as a whole unit of declarations.
std::string StoredScriptText(const std::string& text, bool block) {
    RegisterScriptApi();
    CompileContext context;
    std::optional<CompileResult> unit =
        BuildSyntaxTree(text, block ? OrlinUnitRule::BlockEof : OrlinUnitRule::CompileUnit, context);
    std::string stored, error;
    if (!unit || !SerializeUnit(*unit, nullptr, stored, error)) return std::string();
    return stored.front() == '#' ? stored : "#" + stored;
}

// Takes the holder class out of the unit and appends its methods after the unit's own bytes, as
// functions standing outside a class. It returns an empty string if no class has the holder's
// name.
std::string StoredWithOutsideMethods(const std::string& text, const std::string& holder, const std::string& owner) {
    RegisterScriptApi();
    CompileContext context;
    std::optional<CompileResult> unit = BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context);
    if (!unit) return std::string();
    ClassDef* methods = nullptr;
    for (ClassDef* found : unit->classes)
        if (found->name == InternSymbol(holder)) methods = found;
    if (!methods) return std::string();
    // Only the pointer leaves the list. The class stays alive for the loop below and is deleted
    // once its methods are written.
    std::erase(unit->classes, methods);
    std::string bytes, error, stored;
    if (!WriteUnitBytes(*unit, nullptr, bytes, error)) return std::string();
    AstWriter writer;
    for (FunctionDef* method : methods->methods) {
        // Retypes the first parameter to the owner, so each method needs at least one parameter.
        method->params.front()->type.name = InternSymbol(owner);
        writer.WriteNode(method);
    }
    delete methods;
    if (writer.Failed() || !EncodeStoredUnit(bytes + writer.bytes, true, stored)) return std::string();
    return stored.front() == '#' ? stored : "#" + stored;
}

// Returns the pointer held in the field's slot, not a copy, and null if the class, its static data
// or the field isn't found. The field's type isn't checked, so the name must be that of a string
// field.
std::string* StaticScriptText(const std::string& className, const std::string& name) {
    ClassDef** owner = GameClassTable().Find(InternSymbol(className.c_str()));
    if (owner == nullptr || (*owner)->staticData == nullptr) return nullptr;
    for (const VariableDef* variable : (*owner)->variables) {
        if (!variable || !variable->isStatic || variable->offset < 0 || variable->name != InternSymbol(name.c_str()))
            continue;
        std::string* text = nullptr;
        std::memcpy(&text, (*owner)->staticData.get() + variable->offset, sizeof text);
        return text;
    }
    return nullptr;
}

void ReleaseStaticScriptTexts(const std::string& className) {
    ClassDef** owner = GameClassTable().Find(InternSymbol(className.c_str()));
    if (owner == nullptr || (*owner)->staticData == nullptr) return;
    for (const VariableDef* variable : (*owner)->variables) {
        if (!variable || !variable->isStatic || variable->offset < 0 || !variable->type) continue;
        // A wide string is a struct type known by its symbol, while a plain one has a kind of its
        // own; the two are released through different pointer types.
        const bool wide = variable->type->kind == kTypeStruct && variable->type->name == kSymWstring;
        if (variable->type->kind != kTypeString && !wide) continue;
        uint8_t* slot = (*owner)->staticData.get() + variable->offset;
        void* text = nullptr;
        std::memcpy(&text, slot, sizeof text);
        if (wide) ScriptTextRelease(static_cast<std::u32string*>(text));
        else ScriptTextRelease(static_cast<std::string*>(text));
        // Clears the slot so that it no longer points to the released text; StaticScriptText then
        // returns null for it.
        std::memset(slot, 0, sizeof text);
    }
}
