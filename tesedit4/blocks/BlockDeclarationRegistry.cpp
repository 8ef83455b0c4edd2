// The checker's side of the declarations load: the nodes of the last load,
// owned here, and the table entries they occupy.

#include "blocks/BlockDeclarations.h"
#include "blocks/BlockGeneration.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/library/LibraryUnits.h"

#include <string_view>

namespace {

struct LoadedDeclarations {
    // Owners of every node of the load, also of those a later same-named
    // declaration replaced in the tables.
    std::vector<std::unique_ptr<StoredUnit>> units;
    CompileResult fromBlocks;
    std::vector<std::unique_ptr<ClassDef>> made;
    // What the load entered in the tables, so that only that is taken out.
    std::vector<std::pair<int16_t, ClassDef*>> classes;
    std::vector<std::pair<int16_t, EnumDef*>> enums;
    std::vector<ExtensionDef*> extensions;
};

LoadedDeclarations& Loaded() {
    static auto* loaded = new LoadedDeclarations;
    return *loaded;
}

// Classes a stored unit holds for the player's own use: generated scopes,
// template instances, the action parts' holder and the state-machine base.
bool IsOwnClassOfUnit(const ClassDef* found) {
    if (found == nullptr) return true;
    const std::string_view name = SymbolName(found->name);
    return found->name == kSymActionPartsOR || name == "ScopeNode" || name == "orStateMachine" ||
           name.find('<') != std::string_view::npos || name.find("[]") != std::string_view::npos;
}

void ReadStoredCode(const std::string& code, LoadedDeclarations& loaded, CompileResult& gathered) {
    if (code.empty()) return;
    auto unit = std::make_unique<StoredUnit>();
    // A damaged container is logged by the reader ("decompressing code
    // failed"); the container's blocks still count.
    if (!LoadSerializedUnit(code, *unit)) return;
    for (ClassDef* found : unit->unit.classes)
        if (!IsOwnClassOfUnit(found)) gathered.classes.push_back(found);
    for (EnumDef* found : unit->unit.enums)
        if (found != nullptr) gathered.enums.push_back(found);
    for (ExtensionDef* found : unit->unit.extensions)
        if (found != nullptr) gathered.extensions.push_back(found);
    loaded.units.push_back(std::move(unit));
}

void ReadBlocks(const BlocksEditor& editor, LoadedDeclarations& loaded, CompileResult& gathered) {
    std::set<int32_t> loops;
    for (const BlockEditor* block : editor.blocks) {
        INode* made = GenerateDeclaration(editor, *block, loops);
        if (made == nullptr) continue;
        if (made->tag == kTagClassDef) {
            loaded.fromBlocks.classes.push_back(static_cast<ClassDef*>(made));
            gathered.classes.push_back(static_cast<ClassDef*>(made));
        } else if (made->tag == kTagEnumDef) {
            loaded.fromBlocks.enums.push_back(static_cast<EnumDef*>(made));
            gathered.enums.push_back(static_cast<EnumDef*>(made));
        } else {
            delete made;
        }
    }
}

} // namespace

void ClearBlockDeclarations() {
    LoadedDeclarations& loaded = Loaded();
    for (const auto& [symbol, entered] : loaded.classes)
        if (ClassDef** found = GameClassTable().Find(symbol); found != nullptr && *found == entered)
            GameClassTable().Remove(symbol);
    for (const auto& [symbol, entered] : loaded.enums)
        if (EnumDef** found = GameEnumTable().Find(symbol); found != nullptr && *found == entered)
            GameEnumTable().Remove(symbol);
    CompileContext context;
    for (ExtensionDef* extension : loaded.extensions) extension->DetachMembers(context);
    loaded.classes.clear();
    loaded.enums.clear();
    loaded.extensions.clear();
    loaded.made.clear();
    loaded.units.clear();
    loaded.fromBlocks.Clear();
}

std::vector<int16_t> LoadedBlockClasses() {
    std::vector<int16_t> symbols;
    for (const auto& entry : Loaded().classes) symbols.push_back(entry.first);
    return symbols;
}

std::string RegisterBlockDeclarations(const std::vector<BlockContainerInput>& containers) {
    LoadScriptLibrary();
    ClearBlockDeclarations();
    LoadedDeclarations& loaded = Loaded();
    // Borrowed views of the load's nodes, in the order they count: per
    // container its blocks first, then its stored code.
    CompileResult gathered;
    for (const BlockContainerInput& input : containers) {
        if (input.editor != nullptr) ReadBlocks(*input.editor, loaded, gathered);
        ReadStoredCode(input.code, loaded, gathered);
    }
    for (ClassDef* found : gathered.classes) {
        GameClassTable().FindOrInsert(found->name) = found;
        loaded.classes.emplace_back(found->name, found);
    }
    for (EnumDef* found : gathered.enums) {
        GameEnumTable().FindOrInsert(found->name) = found;
        loaded.enums.emplace_back(found->name, found);
    }
    loaded.extensions = gathered.extensions;
    std::string messages;
    {
        CompileContext context;
        loaded.made = CheckUnitClasses(gathered, context);
        for (const CompileErrorRecord& error : context.errors)
            if (error.level == 1) messages += error.message + "\n";
    }
    gathered.classes.clear();
    gathered.enums.clear();
    gathered.extensions.clear();
    gathered.block = nullptr;
    return messages;
}
