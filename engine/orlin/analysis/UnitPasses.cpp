#include "orlin/analysis/UnitPasses.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>

namespace {

// Checking a class may make new ones (a closure type, an instance), which
// land in the tables while they are walked: the walk goes over a snapshot
// until a round makes nothing new.
void CheckRemaining(SymbolMap<ClassDef*>& table, CompileContext& context) {
    for (bool madeMore = true; madeMore && !context.NamesRanOut();) {
        std::vector<ClassDef*> pending;
        table.ForEach([&](int16_t, ClassDef* found) {
            if (found != nullptr && found->isChecked == 0) pending.push_back(found);
        });
        madeMore = false;
        for (ClassDef* found : pending) {
            if (context.NamesRanOut()) return;
            found->Check(context);
            madeMore = true;
        }
    }
}

// Runs each pass over each entry of the list until the symbol table refuses
// a name: from then on trees and generated classes lack names.
template <class T, class F>
void EachUntilNamesRunOut(const std::vector<T*>& list, CompileContext& context, F&& pass) {
    for (T* entry : list) {
        if (context.NamesRanOut()) return;
        if (entry != nullptr) pass(*entry);
    }
}

// What was reported after a refused name follows from nodes and classes
// without names (taken, unknown, mismatched): the check ends with the one
// message of the full table, at the node that first needed a name when
// there was one.
void KeepOnlyTheNamesMessage(CompileContext& context, size_t reportedBefore) {
    std::vector<CompileErrorRecord>& errors = context.errors;
    const std::string message = ProcessSymbolTable().RefusalMessage();
    const auto first = errors.begin() + static_cast<std::ptrdiff_t>(reportedBefore);
    const auto named = std::find_if(
        first, errors.end(), [&](const CompileErrorRecord& error) { return error.message == message; });
    const CompileErrorRecord kept = named != errors.end() ? *named : CompileErrorRecord{message, 1, -1, -1};
    errors.erase(first, errors.end());
    errors.push_back(kept);
    context.namesExhausted = true;
}

} // namespace

std::vector<std::unique_ptr<ClassDef>> CheckUnitClasses(CompileResult& unit, CompileContext& context) {
    const size_t reportedBefore = context.errors.size();
    for (ClassDef* found : unit.classes)
        if (found != nullptr) context.classes.FindOrInsert(found->name) = found;
    for (EnumDef* found : unit.enums)
        if (found != nullptr) context.enums.FindOrInsert(found->name) = found;
    EachUntilNamesRunOut(unit.classes, context, [&](ClassDef& found) { found.CheckDeclaration(context); });
    EachUntilNamesRunOut(unit.extensions, context,
                         [&](ExtensionDef& extension) { extension.AttachMembers(context); });
    EachUntilNamesRunOut(unit.classes, context, [&](ClassDef& found) { found.InferVarTypes(context); });
    context.phase = 1;
    EachUntilNamesRunOut(unit.classes, context, [&](ClassDef& found) { found.Check(context); });
    EachUntilNamesRunOut(unit.extensions, context,
                         [&](ExtensionDef& extension) { extension.Check(context); });
    CheckRemaining(context.classes, context);
    CheckRemaining(BuiltinClassTable(), context);
    if (context.NamesRanOut()) KeepOnlyTheNamesMessage(context, reportedBefore);
    std::vector<std::unique_ptr<ClassDef>> made;
    context.classes.ForEach([&](int16_t, ClassDef* found) {
        if (found != nullptr && std::find(unit.classes.begin(), unit.classes.end(), found) == unit.classes.end())
            made.emplace_back(found);
    });
    return made;
}
