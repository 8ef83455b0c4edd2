/*
 * Turns a drop on the tree into edit commands. BusTreeDropCommand only chooses a command: after
 * the tree's own check it tries a reorder among siblings, then a move into the target, and last an
 * insertion before the target or its first child. OnBusTreeDrop runs the result.
 * CreateSoundFromFile instead runs several commands inside one group, so that they share an undo
 * step.
 */
#include "audioeditor/AudioTreeDrops.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "audioeditor/AudioWorkspace.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorStartup.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"
#include "platform/wxFileName.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusBuilder.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kSoundKind = 3;

TesObjTreeItemData* Data(TesObjTreeCtrl& tree, TreeItem* item) {
    return item != nullptr ? tree.DataOf(item) : nullptr;
}

// An item without data or without a link gives -1, which callers read as no known field.
int32_t PlacedBy(TesObjTreeItemData* data) { return data != nullptr && data->link != nullptr ? data->link->field : -1; }

// The field in which the target's item lists its children: a bus's item
// follows its own list; the game object holds each hierarchy in a field of
// its own, the dragged object's.
int32_t ChildField(TesObjTreeItemData& target, const TTesObjRef& dragged) {
    // A negative table index marks the game object, so the field comes from the top of the dragged
    // object's own hierarchy.
    if (target.object.GetRef().tableIndex < 0) return AudioHierarchyField(dragged, dragged.GetParentField());
    const int32_t field = PlacedBy(&target);
    return field >= 0 ? field : int32_t(xn::AudioBusLinks);
}

int32_t IndexAmong(TreeItem* parent, TreeItem* item) {
    // Both a null parent and an item that is not among the children give -1.
    if (parent == nullptr) return -1;
    const auto found = std::find(parent->children.begin(), parent->children.end(), item);
    return found != parent->children.end() ? int32_t(found - parent->children.begin()) : -1;
}

TEditCommand Reorder(const TTesObjRef& moved, int32_t by) {
    // The sign becomes the direction flag and the size the number of steps: dragging index 4 onto
    // index 1 gives 3, passed as true and 3, while 1 onto 4 gives -3, passed as false and 3.
    return TEditCommand::ChangeOrder(moved, by > 0, by > 0 ? by : -by);
}

TTesObjRef FirstLinked(const TTesObjRef& parent, int32_t field) {
    TObjectVector linked;
    parent.GetLinkedObjects(field, linked);
    // With no linked object the empty reference means the move has nothing to go before.
    return linked.empty() ? TTesObjRef() : linked.front();
}

} // namespace

std::optional<TEditCommand> BusTreeDropCommand(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged,
                                               bool insert) {
    // A tree with no canDrop handler refuses each drop.
    if (!tree.canDrop || !tree.canDrop(target, dragged, insert)) return std::nullopt;
    TesObjTreeItemData* over = Data(tree, target);
    TesObjTreeItemData* moved = Data(tree, dragged);
    if (over == nullptr || moved == nullptr) return std::nullopt;
    const TTesObjRef& t = over->object;
    const TTesObjRef& d = moved->object;
    // The same parent is not enough: one object can hold children in several fields, and a change
    // of order only makes sense within one of them.
    const bool siblings = d.GetParent() == t.GetParent() && d.GetParentField() == t.GetParentField();
    if (siblings && insert) {
        const int32_t to = IndexAmong(dragged->parent, target);
        const int32_t from = IndexAmong(dragged->parent, dragged);
        return Reorder(d, from - to);
    }
    if (!insert) return TEditCommand::MoveObject(d, t, ChildField(*over, d));
    // Inserting at the item's own parent brings it to the front: from index 3 it moves 3 steps. An
    // item already first, or not found, gets a reorder by 0.
    if (d.GetParent() == t) {
        const int32_t from = IndexAmong(dragged->parent, dragged);
        return from > 0 ? Reorder(d, from) : Reorder(d, 0);
    }
    // The game object has no siblings to insert between, and below an expanded item the next row
    // is its first child, so in both cases the dragged object goes in front of the target's first
    // linked object.
    if (t.GetRef().tableIndex < 0 || (!target->children.empty() && target->expanded)) {
        const int32_t field = ChildField(*over, d);
        return TEditCommand::MoveObject(d, t, field, FirstLinked(t, field));
    }
    // Otherwise the dragged object becomes a sibling of the target, placed before it in the same
    // parent and field.
    TesObjTreeItemData* parent = Data(tree, target->parent);
    if (parent == nullptr) return std::nullopt;
    return TEditCommand::MoveObject(d, parent->object, t.GetParentField(), t);
}

void OnBusTreeDrop(TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool insert) {
    if (const std::optional<TEditCommand> command = BusTreeDropCommand(tree, target, dragged, insert))
        command->Run();
}

TTesObjRef CreateSoundFromFile(const TTesObjRef& parent, const wxString& path) {
    wxString relative = path;
    NormalizePath(relative);
    wxFileName::MakeRelativeToCwd(relative);
    // The path is checked before any command runs, so a refused file leaves the data unchanged.
    if (!CheckProjectRelativePath(relative)) return TTesObjRef();
    const int32_t field =
        parent.GetRef().tableIndex < 0 ? int32_t(xn::GameAudioContainerLinks) : int32_t(xn::AudioBusLinks);
    CommandGroup group;
    const TTesObjRef sound = TEditCommand::CreateObject(eAudioBusses, parent, field).RunForObject();
    if (sound.IsEmpty()) return TTesObjRef();
    // The sound's first values are commands of its creation's undo step:
    // written straight into the store, a redo would bring back a bare bus.
    TEditCommand::SetValue(sound, xn::AudioBusType, TCommandValue::Int(kSoundKind)).Run();
    // This bus is a temporary: it takes the path, is serialised into the settings text and is
    // freed on return. The stored object keeps only that text.
    std::unique_ptr<soundengine::AudioBus> live = soundengine::CreateDefaultBus(sound);
    if (auto* source = dynamic_cast<soundengine::AudioSourceBus*>(live.get())) {
        source->path = relative.ToUtf8();
        std::string settings;
        std::vector<TObjectId> ids;
        if (soundengine::SerializeBusSettings(*source, settings, ids))
            TEditCommand::SetValue(sound, xn::AudioBusSettings,
                                   TCommandValue::Text(wxString::FromStdString(settings)))
                .Run();
    }
    TEditCommand::SetName(sound, wxFileName::GetNameOnly(relative)).Run();
    return sound;
}
