/*
 * Decides whether a dragged tree row may land on another and turns the drop into a single edit
 * command. AttachOutfitTreeDrop installs two callbacks: one asks OutfitDropAllowed, the other runs
 * DropInOutfitTree, which asks again before it acts. A drop among siblings becomes a change of
 * order, other drops become a move to a new owner or field. The tree is only read here; changes go
 * through TEditCommand.
 */
#include "workspaces/OutfitTreeDrop.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"

#include <algorithm>

namespace {

// Marks a row without a link, a plain object row. It differs from kNoField so that the two results
// can't be confused.
constexpr int32_t kListsNoObjects = -2;
constexpr int32_t kNoField = -1;

// Null for a missing item, a row without data and a row with an empty object alike, so callers
// need one test.
const TesObjTreeItemData* Record(const TesObjTreeCtrl& tree, TreeItem* item) {
    if (item == nullptr) return nullptr;
    const TesObjTreeItemData* record = tree.DataOf(item);
    if (record == nullptr || record->object.IsEmpty()) return nullptr;
    return record;
}

int32_t TableOf(const TesObjTreeItemData& record) { return record.object.GetRef().tableIndex; }
int32_t ListingField(const TesObjTreeItemData& record) {
    return record.link != nullptr ? record.link->field : kNoField;
}
int32_t ListingTable(const TesObjTreeItemData& record) {
    return record.link != nullptr ? record.link->table : kListsNoObjects;
}

// The root and a null item count as position 0.
int32_t PositionAmongSiblings(TreeItem* item) {
    if (item == nullptr || item->parent == nullptr) return 0;
    const auto& siblings = item->parent->children;
    return int32_t(std::find(siblings.begin(), siblings.end(), item) - siblings.begin());
}

// The distance is counted in sibling rows: target at 1 and dragged at 4 gives a shift of 3 with
// true, target at 4 and dragged at 1 a shift of 3 with false. With childBelow the target is the
// dragged row's owner, not a sibling, so the goal is position 0.
void Reorder(TreeItem* target, TreeItem* dragged, const TTesObjRef& object, bool childBelow) {
    const int32_t t = childBelow ? 0 : PositionAmongSiblings(target);
    const int32_t d = PositionAmongSiblings(dragged);
    if (t < d)
        TEditCommand::ChangeOrder(object, true, d - t).Run();
    else
        TEditCommand::ChangeOrder(object, false, t - d).Run();
}

void MoveInto(const TTesObjRef& object, const TTesObjRef& owner, int32_t field) {
    TEditCommand::MoveObject(object, owner, field).Run();
}

void MoveNextTo(const TTesObjRef& object, const TTesObjRef& owner, int32_t field, const TTesObjRef& reference) {
    // No reference is the list's end; an empty one would name the selection.
    TEditCommand::MoveObject(object, owner, field, reference).Run();
}

void DropElsewhere(const TesObjTreeCtrl& tree, TreeItem* target, const TesObjTreeItemData& onto,
                   const TTesObjRef& object) {
    if (TableOf(onto) == eOutfits) {
        TObjectVector listed;
        onto.object.GetLinkedObjects(ListingField(onto), listed);
        MoveNextTo(object, onto.object, ListingField(onto), listed.empty() ? TTesObjRef() : listed.front());
        return;
    }
    // The new owner is the object of the row above the target, while the field comes from the
    // target object itself, so the dragged object joins the target's own group.
    const TesObjTreeItemData* parent = Record(tree, target->parent);
    if (parent == nullptr) return;
    MoveNextTo(object, parent->object, onto.object.GetParentField(), onto.object);
}

} // namespace

bool OutfitDropAllowed(const TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool lower) {
    const TesObjTreeItemData* onto = Record(tree, target);
    const TesObjTreeItemData* moved = Record(tree, dragged);
    // Only plain object rows can be dragged; a row that lists a field's objects stays put.
    if (onto == nullptr || moved == nullptr || ListingTable(*moved) != kListsNoObjects) return false;
    if (TableOf(*moved) == eAnimations) {
        // In the upper half an animation needs a group row of an outfit, because the row's field
        // says where MoveInto puts it.
        if (!lower) return TableOf(*onto) == eOutfits && ListingField(*onto) != kNoField;
        return TableOf(*onto) == eAnimations;
    }
    if (TableOf(*moved) == eOutfits)
        return lower && (TableOf(*onto) == eOutfits || ListingField(*onto) == xn::CharacterOutfits);
    return false;
}

void DropInOutfitTree(const TesObjTreeCtrl& tree, TreeItem* target, TreeItem* dragged, bool lower) {
    // Besides refusing the drop, this guarantees that both Record calls below return non-null
    // before they are dereferenced.
    if (!OutfitDropAllowed(tree, target, dragged, lower)) return;
    const TesObjTreeItemData& onto = *Record(tree, target);
    const TTesObjRef object = Record(tree, dragged)->object;
    const TTesObjRef owner = object.GetParent();
    const bool childBelow = lower && owner == onto.object;
    // The field counts as well as the parent: two animations of one outfit in different groups
    // share the parent but are no siblings. Dropping one on the lower half of the other therefore
    // goes to DropElsewhere, which changes its field.
    const bool siblings = owner == onto.object.GetParent() && object.GetParentField() == onto.object.GetParentField();
    if (siblings) {
        if (lower)
            Reorder(target, dragged, object, false);
        else
            MoveInto(object, onto.object, ListingField(onto));
        return;
    }
    if (childBelow)
        Reorder(target, dragged, object, true);
    else if (!lower)
        MoveInto(object, onto.object, ListingField(onto));
    else
        DropElsewhere(tree, target, onto, object);
}

void AttachOutfitTreeDrop(TesObjTreeCtrl& tree) {
    tree.canDrop = [&tree](TreeItem* target, TreeItem* dragged, bool lower) {
        return OutfitDropAllowed(tree, target, dragged, lower);
    };
    tree.onDrop = [&tree](TreeItem* target, TreeItem* dragged, bool lower) {
        DropInOutfitTree(tree, target, dragged, lower);
    };
}
