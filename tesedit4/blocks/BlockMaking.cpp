// New blocks made on the canvas: the object through the editor's commands,
// then its record at the end of the block list.

#include "blocks/BlockEditor.h"
#include "commands/CommandGroup.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/ValueWriters.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"

BlockEditor* BlocksEditor::MakeBlock(int32_t kind, BlockPoint at) {
    CommandGroup group(BlockGroupCaption());
    const TTesObjRef owner(container.Get());
    if (owner.IsEmpty()) return nullptr;
    const TTesObjRef made = RunCreateObjectCommand(owner, xn::BlockContainerBlocks, eBlocks, 0);
    if (made.IsEmpty()) {
        if (GetLogLevel() >= 0) Log(0, L"blocks: a new block could not be made in container %d", ContainerId());
        return nullptr;
    }
    const wxString id = ObjectIdText(made);
    RunCommandText(wxString::Format(L"setValue(VBlockType,%d,'%s')", kind, id.wc_str()), nullptr, 0, wxString());
    RunCommandText(wxString::Format(L"setValue(VBlockPosition,{x=%d,y=%d},'%s')", at.x, at.y, id.wc_str()), nullptr,
                   0, wxString());
    auto* block = new BlockEditor(this, made.Get());
    if (watching) block->Watch();
    blocks.push_back(block);
    blockIndex[block->ObjectId()] = static_cast<int32_t>(blocks.size() - 1);
    NoteChange();
    regeneratePending = true;
    return block;
}
