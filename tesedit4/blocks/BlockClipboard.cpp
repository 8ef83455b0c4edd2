// Copy, paste and delete of blocks: the object commands do the work, the
// canvas builds their texts and repairs its records afterwards.

#include "blocks/BlockEditor.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"

#include <algorithm>

namespace {

bool Contains(const TObjectVector& objects, const BlockObjectHandle& handle) {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const TTesObjRef& object) { return object.Get() == handle.Get(); });
}

} // namespace

void BlocksEditor::CopySelection() {
    std::vector<TTesObjRef> selected;
    for (const BlockEditor* block : blocks)
        if (block->selected) selected.push_back(TTesObjRef(block->object.Get()));
    TEditCommand::CopyObjects(selected).Run();
}

void BlocksEditor::PasteAt(int32_t x, int32_t y) {
    // The moves are commands of the paste's own step: set straight on the
    // objects, a redo would bring the blocks back at their copied places.
    CommandGroup group(BlockGroupCaption());
    TScriptValue* result = nullptr;
    if (!TEditCommand::PasteObjects(eBlocks, TTesObjRef(container.Get()), xn::BlockContainerBlocks)
             .Run(&result))
        return;
    const TObjectVector pasted = result != nullptr ? result->GetObjectList() : TObjectVector();
    if (!pasted.empty()) {
        wxPoint least = pasted.front().GetPoint(xn::BlockPosition);
        for (const TTesObjRef& object : pasted) {
            const wxPoint& at = object.GetPoint(xn::BlockPosition);
            least.x = std::min(least.x, at.x);
            least.y = std::min(least.y, at.y);
        }
        for (const TTesObjRef& object : pasted) {
            const wxPoint& at = object.GetPoint(xn::BlockPosition);
            TEditCommand::SetValue(object, xn::BlockPosition,
                                   TCommandValue::Point(wxPoint(x - least.x + at.x, y - least.y + at.y)))
                .Run();
        }
    }
    DispatchLinkEvents();
    // The container's own watcher (the canvas) may not have run yet: blocks
    // without a record yet come from a reload.
    const bool missing = std::any_of(pasted.begin(), pasted.end(), [&](const TTesObjRef& object) {
        return FindBlockById(object.GetRef().objectId) == nullptr;
    });
    if (missing) LoadRecords(container.Get(), watching);
    for (BlockEditor* block : blocks) block->selected = Contains(pasted, block->object);
}

void BlocksEditor::DeleteBlock(const BlockEditor& block) {
    TEditCommand::DeleteObject(TTesObjRef(block.object.Get())).Run();
}

void BlocksEditor::DeleteSelected() {
    CommandGroup group(BlockGroupCaption());
    size_t i = 0;
    while (i < blocks.size()) {
        BlockEditor* block = blocks[i];
        if (!block->selected) {
            ++i;
            continue;
        }
        block->DisconnectAll(false);
        DeleteBlock(*block);
        if (current == block) current = nullptr;
        delete block;
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        RebuildIndex();
    }
}
