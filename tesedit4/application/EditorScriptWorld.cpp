#include "application/EditorScriptWorld.h"

#include "application/PlayerOnlyScriptStubs.h"
#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScriptContainers.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/library/LibraryUnits.h"

#include <string_view>

std::string CompileEditorScripts(TTessarline* data) {
    if (data == nullptr) return std::string();
    TObjectVector containers;
    data->GetObjects(eBlockContainers, containers, false);
    LoadScriptLibrary();
    BindPlayerOnlyScriptStubs();
    EmptyScriptRenderHooks();
    // The project opened before took its batch with it.
    ReleaseGameScripts();
    // Compiled only: the editor runs no static constructor and hands no
    // part function to an interpreter.
    CompileGameScriptBatch(GameStoredScripts(containers), std::string_view());
    return LastBatchRanOutOfNames() ? ProcessSymbolTable().RefusalMessage() : std::string();
}
