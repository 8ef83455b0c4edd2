#include "datalayer/NotifyingOperations.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/schema/ClipboardOperations.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "platform/wxString.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/LinkRegistry.h"
#include "datalayer/TDataLink.h"
#include "lua/TCommandQueue.h"

namespace {

// Ownership nests far less deeply; damaged data that loops stops here.
constexpr int kMaxRemovalDepth = 1024;

// One link to a removed object from an object some link watches.
struct TWatchedReference {
    uint64_t order; // the place of the watched object's first live link
    TTesObjRef watched;
    int32_t field;
    bool list;
};

TDataLink* FirstLiveLink(const TTesObjRef& object) {
    TLinkRegistry::TObjectLinks* entry = TLinkRegistry::Get().ObjectLinks(object.GetRef());
    if (!entry) return nullptr;
    for (TDataLink* link : entry->all)
        if (link && !link->pendingDelete) return link;
    return nullptr;
}

void AddIfWatched(std::vector<TWatchedReference>& out, const TTesObjRef& watched, int32_t field, bool list) {
    if (TDataLink* link = FirstLiveLink(watched)) out.push_back({link->ListOrder(), watched, field, list});
}

// The owner's list or single link that holds the object, and every single
// link to it the store's referrer index knows (other lists that name it own
// nothing and are not announced), from watched objects only, in the order
// their first links were listed. Asking the index, not every watched object,
// keeps a removal's cost to the object's own referrers.
std::vector<TWatchedReference> WatchedReferences(const TTesObjRef& object) {
    std::vector<TWatchedReference> found;
    const TTesObjRef owner = object.GetParent();
    if (!owner.IsEmpty()) {
        const int32_t field = object.GetParentField();
        const int32_t type = owner.GetFieldType(field);
        if (type == kTypeLinkList || type == kTypeLink) AddIfWatched(found, owner, field, type == kTypeLinkList);
    }
    TObjectVector referrers;
    std::vector<int32_t> fields;
    object.GetReferrers(referrers, fields);
    for (size_t i = 0; i < referrers.size() && i < fields.size(); ++i)
        if (referrers[i].GetFieldType(fields[i]) == kTypeLink) AddIfWatched(found, referrers[i], fields[i], false);
    std::stable_sort(found.begin(), found.end(),
                     [](const TWatchedReference& a, const TWatchedReference& b) { return a.order < b.order; });
    return found;
}

void PostRemoval(const TTesObjRef& object, int depth) {
    if (depth > kMaxRemovalDepth) return;
    TObjectVector children;
    object.GetOwnedObjects(children);
    for (const TTesObjRef& child : children)
        if (!child.IsEmpty() && child != object) PostRemoval(child, depth + 1);
    std::vector<std::pair<TTesObjRef, int32_t>> singles;
    for (const TWatchedReference& ref : WatchedReferences(object)) {
        if (ref.list)
            PostChildRemoved(ref.watched, ref.field, object, true);
        else
            singles.emplace_back(ref.watched, ref.field);
    }
    PostObjectDelete(object, true);
    for (const auto& [watched, field] : singles) PostFieldChange(watched, field);
}

} // namespace

void PostObjectRemoval(const TTesObjRef& object) { PostRemoval(object, 0); }

bool DuplicateObjectTree(const TTesObjRef& object, const wxString& name, TTesObjRef& copy) {
    copy.Reset();
    TTessarline* root = object.GetRoot();
    if (!root || object.IsEmpty()) return false;
    // Breadth first: every sub-object after its owner.
    TObjectVector tree;
    tree.push_back(object);
    for (size_t i = 0; i < tree.size() && tree.size() < (1u << 20); ++i) {
        TObjectVector owned;
        tree[i].GetOwnedObjects(owned);
        for (const TTesObjRef& child : owned)
            if (!child.IsEmpty()) tree.push_back(child);
    }
    root->RefreshTables();
    copy = root->DuplicateObject(object, object.GetParent().GetRef(), object.GetParentField());
    if (copy.IsEmpty()) return false;
    for (size_t i = 1; i < tree.size(); ++i) root->DuplicateObject(tree[i], TObjectId(), -1);
    root->RemapDuplicatedLinks(false);
    copy.SetName(TUtf8String(name));
    PostChildAdded(copy.GetParent(), copy.GetParentField(), copy, true);
    return true;
}

void AnnounceNewGame() {
    DiscardLinkNotifications();
    TLinkNotification newGame;
    newGame.kind = ON_NEWGAME;
    PostNotification(std::move(newGame));
    // The old project's commands would undo into the new one.
    if (TCommandQueue* queue = CommandQueue()) {
        queue->Clear();
        queue->MarkSaved();
    }
    DispatchLinkEvents();
    if (TTessarline* root = GetTessarline()) root->SetModified(false);
}

bool PasteObjectsIntoField(const TTesObjRef& parent, int32_t field, const wxString& text, TObjectVector& pasted) {
    if (!PasteObjectsFromText(*GetTessarline(), text, parent, field, pasted)) return false;
    for (const TTesObjRef& object : pasted) PostChildAdded(parent, field, object, true);
    return true;
}
