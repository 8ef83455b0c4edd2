/*
 * Turns stored code back into source text, and source into stored code, reporting failure as an
 * empty string or false.
 */
#include "BlockSourceStore.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/services/OrlinUnitBuild.h"

std::string PrintStoredCode(const std::string& code) {
    StoredUnit unit;
    if (!LoadSerializedUnit(code, unit)) return {};
    std::string source;
    for (ClassDef* found : unit.unit.classes)
        if (found != nullptr) source += found->ToSource(0) + "\n";
    return source;
}

bool StoreScriptSource(const std::string& source) {
    std::string stored, error;
    // A store that succeeds but yields no text counts as failed.
    return StoreOrlinScript(source, OrlinUnitOptions(), stored, error) && !stored.empty();
}
