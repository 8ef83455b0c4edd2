/*
 * Registers the engine bindings, then loads the embedded library units, once per process, and
 * remembers whether all of them loaded.
 */
#include "orlin/library/LibraryUnits.h"

#include "orlin/codegen/EngineBindings.h"
#include "orlin/codegen/ScriptLibrary.h"

namespace {

struct TEmbeddedUnit {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};

#include "LibraryUnits.inc"

} // namespace

bool LoadScriptLibrary() {
    static const bool loaded = [] {
        RegisterEngineBindings();
        bool all = true;
        // The load stands left of the &&, so units after a failed one are still loaded.
        for (const TEmbeddedUnit& unit : kUnits)
            all = LoadLibraryUnitBytes({reinterpret_cast<const char*>(unit.bytes), unit.size}, unit.name) && all;
        return all;
    }();
    return loaded;
}
