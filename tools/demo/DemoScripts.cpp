#include "DemoScripts.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/services/OrlinUnitBuild.h"

namespace {

// The game's script, checked once and kept for the tool's run: the player
// checks the action parts' statements together with the game's classes, so
// the parts are checked with them known here too. Never destroyed: the
// global class table points into it until exit.
OrlinUnitBuild& GameScript() {
    static auto* build = new OrlinUnitBuild;
    return *build;
}

void PublishGameScript(const OrlinUnitBuild& build) {
    for (ClassDef* found : build.Unit().classes)
        if (found != nullptr) GameClassTable().FindOrInsert(found->name) = found;
    for (EnumDef* found : build.Unit().enums)
        if (found != nullptr) GameEnumTable().FindOrInsert(found->name) = found;
}

} // namespace

bool StoreDemoScript(const std::string& source, bool block, bool returnsValue, std::string& stored,
                     std::string& error) {
    // Game scripts are checked against the engine API and the built-in
    // library (coroutines derive from its classes).
    LoadScriptLibrary();
    OrlinUnitOptions options;
    options.blockMode = block;
    options.returnsValue = returnsValue;
    if (block) return StoreOrlinScript(source, options, stored, error);
    if (!StoreOrlinScript(GameScript(), source, options, stored, error)) return false;
    PublishGameScript(GameScript());
    return true;
}
