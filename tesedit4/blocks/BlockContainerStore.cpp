// Loading a container into the canvas's records and storing its generated
// code: the object store's side of the code generation.

#include "blocks/BlockContainer.h"

#include "blocks/BlockGeneration.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"
#include "orlin/library/LibraryUnits.h"

#include <algorithm>

namespace {

// What a reload keeps of the records it replaces, by object id.
struct KeptRecords {
    std::vector<int32_t> selected;
    int32_t current = -1;
};

KeptRecords Remember(const BlocksEditor& editor) {
    KeptRecords kept;
    for (const BlockEditor* block : editor.blocks)
        if (block->selected) kept.selected.push_back(block->ObjectId());
    if (editor.current != nullptr) kept.current = editor.current->ObjectId();
    return kept;
}

void Restore(BlocksEditor& editor, const KeptRecords& kept) {
    for (BlockEditor* block : editor.blocks) {
        const int32_t id = block->ObjectId();
        block->selected = std::find(kept.selected.begin(), kept.selected.end(), id) != kept.selected.end();
        if (id == kept.current) editor.current = block;
    }
}

// The stored view of a container being opened; a zoom of 0 or less or a
// point with a zero coordinate keeps the canvas's own.
void RestoreView(BlocksEditor& editor, const TTesObjRef& container) {
    const float zoom = container.GetFloat(xn::VBlockContainerZoom);
    if (zoom > 0.0f) editor.zoom = zoom;
    const wxPoint& scroll = container.GetPoint(xn::VBlockContainerPos);
    if (scroll.x != 0 && scroll.y != 0) editor.scroll = {scroll.x, scroll.y};
}

} // namespace

bool LoadContainer(BlocksEditor& editor, TTessarlineObject* container, bool watch) {
    // The blocks' pins name engine classes: the engine API comes first. The
    // declarations of every container (this one's too, so that the pins of
    // calls to its own classes stay) were loaded with the project.
    LoadScriptLibrary();
    // Nothing writes the view back while the canvas scrolls: a reload of the
    // open container (after every edit) keeps where the author is.
    const bool opening = editor.container.Get() != container;
    const KeptRecords kept = Remember(editor);
    editor.LoadRecords(container, watch);
    Restore(editor, kept);
    editor.regeneratePending = false;
    if (container == nullptr) return false;
    TTesObjRef ref(container);
    if (opening) RestoreView(editor, ref);
    // A code container keeps its own text; nothing is generated over it.
    if (ref.GetString(xn::BlockContainerSource).HasText()) return true;
    const BlockCodeResult result = GenerateContainerCode(editor);
    if (result.code.empty()) return false;
    // A set of the same text would still mark the project modified.
    if (result.code != ref.GetString(xn::BlockContainerCode).c_str())
        ref.SetStringUtf8(xn::BlockContainerCode, TUtf8String::FromCStr(result.code.c_str()), kSetChanged);
    return result.errorCount == 0;
}
