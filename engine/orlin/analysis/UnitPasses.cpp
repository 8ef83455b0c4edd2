#include "orlin/analysis/UnitPasses.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"

#include <algorithm>

namespace {

// Checking a class may make new ones (a closure type, an instance), which
// land in the tables while they are walked: the walk goes over a snapshot
// until a round makes nothing new.
void CheckRemaining(SymbolMap<ClassDef*>& table, CompileContext& context) {
    for (bool madeMore = true; madeMore;) {
        std::vector<ClassDef*> pending;
        table.ForEach([&](int16_t, ClassDef* found) {
            if (found != nullptr && found->isChecked == 0) pending.push_back(found);
        });
        madeMore = false;
        for (ClassDef* found : pending) {
            found->Check(context);
            madeMore = true;
        }
    }
}

} // namespace

std::vector<std::unique_ptr<ClassDef>> CheckUnitClasses(CompileResult& unit, CompileContext& context) {
    for (ClassDef* found : unit.classes)
        if (found != nullptr) context.classes.FindOrInsert(found->name) = found;
    for (EnumDef* found : unit.enums)
        if (found != nullptr) context.enums.FindOrInsert(found->name) = found;
    for (ClassDef* found : unit.classes)
        if (found != nullptr) found->CheckDeclaration(context);
    for (ExtensionDef* extension : unit.extensions)
        if (extension != nullptr) extension->AttachMembers(context);
    for (ClassDef* found : unit.classes)
        if (found != nullptr) found->InferVarTypes(context);
    context.phase = 1;
    for (ClassDef* found : unit.classes)
        if (found != nullptr) found->Check(context);
    for (ExtensionDef* extension : unit.extensions)
        if (extension != nullptr) extension->Check(context);
    CheckRemaining(context.classes, context);
    CheckRemaining(BuiltinClassTable(), context);
    std::vector<std::unique_ptr<ClassDef>> made;
    context.classes.ForEach([&](int16_t, ClassDef* found) {
        if (found != nullptr && std::find(unit.classes.begin(), unit.classes.end(), found) == unit.classes.end())
            made.emplace_back(found);
    });
    return made;
}
