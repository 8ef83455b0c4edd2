#include "orlin/codegen/ScriptLibrary.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/LogWithTexts.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/UnitPasses.h"

#include <memory>
#include <vector>

namespace {

// The library's declarations live until exit: the game's classes use them.
struct TLibraryUnit {
    std::unique_ptr<CompileContext> context = std::make_unique<CompileContext>();
    StoredUnit stored;
    std::vector<std::unique_ptr<ClassDef>> made;
};

// Never destroyed: the statics of the library's classes (the primes of the
// maps) hold script values until the process ends.
std::vector<std::unique_ptr<TLibraryUnit>>& LibraryUnits() {
    static auto* units = new std::vector<std::unique_ptr<TLibraryUnit>>();
    return *units;
}

} // namespace

bool LoadLibraryUnitBytes(std::string_view bytes, std::string_view unitName) {
    auto unit = std::make_unique<TLibraryUnit>();
    if (!ReadUnitBytes(bytes, unit->stored)) return false;
    for (ClassDef* found : unit->stored.unit.classes) BuiltinClassTable().FindOrInsert(found->name) = found;
    unit->context->isLibraryUnit = true;
    unit->made = CheckUnitClasses(unit->stored.unit, *unit->context);
    for (const std::unique_ptr<ClassDef>& made : unit->made) BuiltinClassTable().FindOrInsert(made->name) = made.get();
    const bool clean = unit->context->errors.empty();
    for (const CompileErrorRecord& error : unit->context->errors)
        LogWithTwoTexts(0, L"%s: %s", std::string(unitName), error.message.c_str());
    LibraryUnits().push_back(std::move(unit));
    return clean;
}
