// New blocks made on the canvas: the object through the editor's commands,
// then its record at the end of the block list.

#include "blocks/BlockEditor.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"

// Creates the block's object under the container, sets its type and position by commands in one
// group, then adds its record to the canvas. It returns null, with no record added, when the
// container is gone or the object could not be made.
BlockEditor* BlocksEditor::MakeBlock(int32_t kind, BlockPoint at) {
    CommandGroup group(BlockGroupCaption());
    const TTesObjRef owner(container.Get());
    if (owner.IsEmpty()) return nullptr;
    const TTesObjRef made =
        TEditCommand::CreateObject(eBlocks, owner, xn::BlockContainerBlocks).RunForObject();
    if (made.IsEmpty()) {
        if (GetLogLevel() >= 0) Log(0, L"blocks: a new block could not be made in container %d", ContainerId());
        return nullptr;
    }
    TEditCommand::SetValue(made, xn::BlockType, TCommandValue::Int(kind)).Run();
    TEditCommand::SetValue(made, xn::BlockPosition, TCommandValue::Point(wxPoint(at.x, at.y))).Run();
    auto* block = new BlockEditor(this, made.Get());
    if (watching) block->Watch();
    blocks.push_back(block);
    // The new block sits last, so adding its own entry keeps the index right without RebuildIndex;
    // being last also puts it topmost for HitBlock.
    blockIndex[block->ObjectId()] = static_cast<int32_t>(blocks.size() - 1);
    NoteChange();
    regeneratePending = true;
    return block;
}
