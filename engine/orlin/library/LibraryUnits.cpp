#include "orlin/library/LibraryUnits.h"

#include "orlin/codegen/EngineBindings.h"
#include "orlin/codegen/ScriptLibrary.h"

namespace {

struct TEmbeddedUnit {
    const char* name;
    const char* text;
};

constexpr TEmbeddedUnit kUnits[] = {
#include "LibraryUnits.inc"
};

} // namespace

bool LoadScriptLibrary() {
    static const bool loaded = [] {
        RegisterEngineBindings();
        bool all = true;
        for (const TEmbeddedUnit& unit : kUnits) all = LoadSerializedLibraryUnit(unit.text, unit.name) && all;
        return all;
    }();
    return loaded;
}
