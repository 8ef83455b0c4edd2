// Loading a container into the canvas's records and storing its generated
// code: the object store's side of the code generation.

#include "blocks/BlockContainer.h"

#include "blocks/BlockGeneration.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"
#include "orlin/library/LibraryUnits.h"

bool LoadContainer(BlocksEditor& editor, TTessarlineObject* container, bool watch) {
    // The blocks' pins name engine classes: the engine API comes first.
    LoadScriptLibrary();
    editor.LoadRecords(container, watch);
    editor.regeneratePending = false;
    if (container == nullptr) return false;
    TTesObjRef ref(container);
    // A code container keeps its own text; nothing is generated over it.
    if (ref.GetString(xn::BlockContainerSource).HasText()) return true;
    const BlockCodeResult result = GenerateContainerCode(editor);
    if (result.code.empty()) return false;
    // A set of the same text would still mark the project modified.
    if (result.code != ref.GetString(xn::BlockContainerCode).c_str())
        ref.SetStringUtf8(xn::BlockContainerCode, TUtf8String::FromCStr(result.code.c_str()), 1);
    return result.errorCount == 0;
}
