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
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/library/LibraryUnits.h"

#include <algorithm>
#include <map>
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
    // The container each gathered class and enum came from.
    std::map<const void*, int32_t> containers;
    std::vector<ExtensionDef*> extensions;
    // The event declarations of the blocks, until they find their owners.
    std::vector<std::unique_ptr<FunctionDef>> events;
    // The events and their "Raise" functions, each a member of its owner
    // (a class of this load) but owned here.
    std::vector<std::pair<ClassDef*, std::unique_ptr<FunctionDef>>> eventMembers;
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
        if (block->Kind() == BlockKindEvent) {
            loaded.events.emplace_back(BuildEventDeclaration(*block));
            continue;
        }
        std::vector<ClassDef*> machines;
        INode* made = BuildDeclaration(editor, *block, loops, machines);
        for (ClassDef* machine : machines) {
            loaded.fromBlocks.classes.push_back(machine);
            gathered.classes.push_back(machine);
        }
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

// The class an event belongs to: that of its parameter named "this" (the
// object raising it), among the classes this load entered.
ClassDef* EventOwner(const FunctionDef& event, const LoadedDeclarations& loaded) {
    for (const bpParam* param : event.params) {
        if (param->name != kSymThis) continue;
        for (const auto& [symbol, entered] : loaded.classes)
            if (symbol == param->type.name) return entered;
    }
    return nullptr;
}

bool HasMethod(const ClassDef& owner, int16_t name) {
    for (const FunctionDef* method : owner.methods)
        if (method->name == name) return true;
    return false;
}

// "Raise" and the event's name: called on the owner ("x") with the event's
// other parameters.
std::unique_ptr<FunctionDef> RaiseFunction(const FunctionDef& event, ClassDef& owner) {
    auto raise = std::make_unique<FunctionDef>(event.span);
    raise->name = InternSymbol(std::string("Raise") + SymbolName(event.name));
    raise->owner = &owner;
    raise->body = new BlockNode(event.span);
    auto* target = new bpParam(SourceSpan());
    target->name = InternSymbol("x");
    target->type = bpType::ClassNamed(SymbolName(owner.name));
    raise->params.push_back(target);
    for (const bpParam* param : event.params) {
        if (param->name == kSymThis) continue;
        auto* copy = new bpParam(SourceSpan());
        copy->name = param->name;
        copy->type = param->type;
        raise->params.push_back(copy);
    }
    return raise;
}

// Each event becomes a member of its owner with its "Raise" function; a
// second event of a name the owner has already is dropped.
void AttachEvents(LoadedDeclarations& loaded) {
    for (std::unique_ptr<FunctionDef>& event : loaded.events) {
        ClassDef* owner = EventOwner(*event, loaded);
        if (owner == nullptr || HasMethod(*owner, event->name)) continue;
        std::unique_ptr<FunctionDef> raise = RaiseFunction(*event, *owner);
        event->owner = owner;
        owner->methods.push_back(event.get());
        owner->methods.push_back(raise.get());
        loaded.eventMembers.emplace_back(owner, std::move(event));
        loaded.eventMembers.emplace_back(owner, std::move(raise));
    }
    loaded.events.clear();
}

void DetachEvents(LoadedDeclarations& loaded) {
    for (auto& [owner, function] : loaded.eventMembers) {
        std::vector<FunctionDef*>& methods = owner->methods;
        methods.erase(std::remove(methods.begin(), methods.end(), function.get()), methods.end());
        owner->members.Remove(function->name);
    }
    loaded.eventMembers.clear();
}

uint32_t& DeclarationsRevision() {
    static uint32_t revision = 1;
    return revision;
}

} // namespace

uint32_t BlockDeclarationsRevision() {
    return DeclarationsRevision();
}

void ClearBlockDeclarations() {
    ++DeclarationsRevision();
    LoadedDeclarations& loaded = Loaded();
    // The events hang on classes of this load: take them off while their
    // owners still live, or every load would keep its events for good.
    DetachEvents(loaded);
    for (const auto& [symbol, entered] : loaded.classes)
        if (ClassDef** found = GameClassTable().Find(symbol); found != nullptr && *found == entered)
            GameClassTable().Remove(symbol);
    for (const auto& [symbol, entered] : loaded.enums)
        if (EnumDef** found = GameEnumTable().Find(symbol); found != nullptr && *found == entered)
            GameEnumTable().Remove(symbol);
    CompileContext context;
    for (ExtensionDef* extension : loaded.extensions)
        extension->DetachMembers(context);
    loaded.classes.clear();
    loaded.enums.clear();
    loaded.containers.clear();
    loaded.extensions.clear();
    loaded.made.clear();
    loaded.units.clear();
    loaded.fromBlocks.Clear();
}

bool EnteredFromContainer(const void* declaration, int32_t containerId) {
    const auto found = Loaded().containers.find(declaration);
    return found != Loaded().containers.end() && found->second == containerId;
}

size_t BlockEventMembersHeld() {
    return Loaded().eventMembers.size();
}

std::vector<int16_t> LoadedBlockClasses() {
    std::vector<int16_t> symbols;
    for (const auto& entry : Loaded().classes)
        symbols.push_back(entry.first);
    return symbols;
}

std::string RegisterBlockDeclarations(const std::vector<BlockContainerInput>& containers) {
    LoadScriptLibrary();
    ClearBlockDeclarations();
    LoadedDeclarations& loaded = Loaded();
    // A name the full symbol table refuses while the blocks and the units
    // are read ends the check below, as one refused in it.
    const uint64_t refusalsBefore = ProcessSymbolTable().Refusals();
    // Borrowed views of the load's nodes, in the order they count: per
    // container its blocks first, then its stored code.
    CompileResult gathered;
    for (const BlockContainerInput& input : containers) {
        const size_t classes = gathered.classes.size(), enums = gathered.enums.size();
        if (input.editor != nullptr) ReadBlocks(*input.editor, loaded, gathered);
        ReadStoredCode(input.code, loaded, gathered);
        for (size_t i = classes; i < gathered.classes.size(); ++i)
            loaded.containers[gathered.classes[i]] = input.containerId;
        for (size_t i = enums; i < gathered.enums.size(); ++i)
            loaded.containers[gathered.enums[i]] = input.containerId;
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
    AttachEvents(loaded);
    std::string messages;
    {
        CompileContext context;
        context.refusalsAtStart = refusalsBefore;
        loaded.made = CheckUnitClasses(gathered, context);
        // The full table's one message is its own log line, once a run.
        for (const CompileErrorRecord& error : context.errors)
            if (error.level == 1 && !context.namesExhausted) messages += error.message + "\n";
    }
    gathered.classes.clear();
    gathered.enums.clear();
    gathered.extensions.clear();
    gathered.block = nullptr;
    return messages;
}
