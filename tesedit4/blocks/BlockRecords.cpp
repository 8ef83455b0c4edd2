// The object store's side of the block records: reading a record from its
// block object, watching the object, and writing the record back as
// commands (or, for the direct writes, straight on the object).

#include "blocks/BlockEditor.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/Event.h"

// Reloads its record on every change of the block object (an undo, an edit
// from elsewhere).
class BlockRecordHandler : public EventHandler {
public:
    explicit BlockRecordHandler(BlockEditor& owner) : record(owner) {}
    bool HandleEvent(Event* event) override {
        if (event->type != kEventTesLink) return false;
        record.Reload();
        return true;
    }

private:
    BlockEditor& record;
};

namespace {

TTesObjRef RefOf(const BlockObjectHandle& handle) {
    return TTesObjRef(handle.Get());
}

wxString Caption() {
    return tr(L"BlockGroupLabel");
}

void Run(const TEditCommand& command) {
    const CommandGroup named(Caption());
    command.Run();
}

TCommandValue LinksValue(const std::vector<BlockObjectHandle>& links) {
    return TCommandValue::ListOf(
        links, [](const BlockObjectHandle& link) { return TCommandValue::Link(RefOf(link)); });
}

bool SameLinks(const std::vector<BlockObjectHandle>& a, const std::vector<BlockObjectHandle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].SameObject(b[i])) return false;
    return true;
}

} // namespace

BlockEditor::BlockEditor(BlocksEditor* owner, TTessarlineObject* blockObject)
    : editor(owner), object(blockObject) {
    Reload();
}

BlockEditor::~BlockEditor() {
    if (editor != nullptr) editor->NoteChange();
    if (link != nullptr) TDataLink::Delete(link);
}

int32_t BlocksEditor::ContainerId() const {
    return container.Get() != nullptr ? container.Get()->GetRef().objectId : -1;
}

int32_t BlockEditor::ObjectId() const {
    return object.Get() != nullptr ? object.Get()->GetRef().objectId : -1;
}

void BlockEditor::Reload() {
    config.LoadFromObject(object.Get());
    const TTesObjRef ref = RefOf(object);
    const auto& point = ref.GetPoint(xn::BlockPosition);
    position = {point.x, point.y};
    UpdateLabel();
    if (editor != nullptr) editor->NoteChange();
}

void BlockEditor::Store() {
    // Pins and links were changed on the record before it is written back.
    if (editor != nullptr) editor->NoteChange();
    std::string text;
    std::vector<BlockObjectHandle> links;
    config.WriteConfigText(text, links);
    const TTesObjRef target = RefOf(object);
    // The configuration is user text (comments, string defaults): quoted as a
    // Lua literal it arrives as the same bytes whatever it holds.
    Run(TEditCommand::SetValue(target, xn::BlockConfig,
                               TCommandValue::Text(wxString::FromUtf8(text.data(), text.size()))));
    Run(TEditCommand::SetValue(target, xn::BlockPosition,
                               TCommandValue::Point(wxPoint(position.x, position.y))));
    Run(TEditCommand::SetValue(target, xn::BlockLinks, LinksValue(links)));
    if (editor != nullptr) editor->regeneratePending = true;
}

// A direct write, no command: the links change within a larger edit (a pin
// connected or cut), whose own commands are the undo step.
void BlockEditor::StoreDirect() {
    if (editor != nullptr) editor->NoteChange();
    std::string text;
    std::vector<BlockObjectHandle> links;
    config.WriteConfigText(text, links);
    // Every accepted set marks the project modified, also one of the same
    // value: an unchanged field is not set at all.
    TTesObjRef ref = RefOf(object);
    if (text != ref.GetString(xn::BlockConfig).c_str())
        ref.SetStringUtf8(xn::BlockConfig, TUtf8String::FromCStr(text.c_str()), kSetChanged);
    const wxPoint point(position.x, position.y);
    if (!(ref.GetPoint(xn::BlockPosition) == point)) ref.SetPoint(xn::BlockPosition, point, kSetChanged);
    if (SameLinks(BlockObjectLinks(object.Get(), kBlockLinksField), links)) return;
    TObjectVector list;
    for (const BlockObjectHandle& target : links) TObjectVector::PushBackRef(list, RefOf(target), true);
    ref.SetLinks(xn::BlockLinks, list, true);
}

BlockEditor* BlocksEditor::FindBlock(const BlockObjectHandle& handle) const {
    return handle.Get() != nullptr ? FindBlockById(handle.Get()->GetRef().objectId) : nullptr;
}

wxString BlockGroupCaption() {
    return Caption();
}

void BlocksEditor::StoreGrouped(BlockEditor& block) {
    CommandGroup group(BlockGroupCaption());
    block.Store();
}

BlocksEditor::BlocksEditor() = default;

BlocksEditor::~BlocksEditor() {
    ClearRecords();
}

void BlocksEditor::ClearRecords() {
    for (BlockEditor* block : blocks) delete block;
    blocks.clear();
    blockIndex.clear();
    NoteChange();
    current = nullptr;
}

void BlocksEditor::LoadRecords(TTessarlineObject* containerObject, bool watch) {
    ClearRecords();
    container = BlockObjectHandle(containerObject);
    watching = watch;
    const TTesObjRef ref = RefOf(container);
    TObjectVector objects;
    ref.GetLinkedObjects(xn::BlockContainerBlocks, objects);
    for (const TTesObjRef& object : objects) {
        auto* block = new BlockEditor(this, object.Get());
        if (watch) block->Watch();
        blocks.push_back(block);
    }
    RebuildIndex();
}

void BlockEditor::Watch() {
    if (link != nullptr) return;
    handler = std::make_unique<BlockRecordHandler>(*this);
    link = new TDataLink();
    link->SetHandler(handler.get());
    link->SetObject(RefOf(object), -1);
}

void LinkBlockModels(BlockModel& from, TTessarlineObject* fromObject, int32_t output, BlockModel& to,
                     TTessarlineObject* toObject, int32_t input) {
    from.outConnections.push_back({output, BlockObjectHandle(toObject), input});
    to.inConnections.push_back({input, BlockObjectHandle(fromObject), output});
}

void WriteBlockObject(TTessarlineObject* object, const BlockModel& model) {
    std::string text;
    std::vector<BlockObjectHandle> links;
    model.WriteConfigText(text, links);
    TTesObjRef ref(object);
    ref.SetInt(xn::BlockType, model.blockType, kSetQuiet);
    ref.SetStringUtf8(xn::BlockConfig, TUtf8String::FromCStr(text.c_str()), kSetQuiet);
    TObjectVector targets;
    for (const BlockObjectHandle& target : links) TObjectVector::PushBackRef(targets, RefOf(target), true);
    ref.SetLinks(xn::BlockLinks, targets, false);
}
