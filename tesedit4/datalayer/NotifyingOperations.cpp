#include "datalayer/NotifyingOperations.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// The watched objects that link to the object, each by its first live link,
// in the order those links were listed. The store's referrer index and the
// owner name the candidates (the index leaves out owning single links), so a
// removal costs the object's referrers, not every watched object.
std::vector<TDataLink*> WatchedReferrers(const TTesObjRef& object) {
    TObjectVector referrers;
    std::vector<int32_t> fields;
    object.GetReferrers(referrers, fields);
    referrers.push_back(object.GetParent());
    std::vector<TDataLink*> first;
    for (const TTesObjRef& referrer : referrers) {
        TLinkRegistry::TObjectLinks* entry = TLinkRegistry::Get().ObjectLinks(referrer.GetRef());
        if (!entry) continue;
        for (TDataLink* link : entry->all) {
            if (!link || link->pendingDelete) continue;
            first.push_back(link);
            break;
        }
    }
    std::sort(first.begin(), first.end(),
              [](const TDataLink* a, const TDataLink* b) { return a->ListOrder() < b->ListOrder(); });
    first.erase(std::unique(first.begin(), first.end()), first.end());
    return first;
}

void PostRemoval(const TTesObjRef& object, int depth) {
    if (depth > kMaxRemovalDepth) return;
    TObjectVector children;
    object.GetOwnedObjects(children);
    for (const TTesObjRef& child : children)
        if (!child.IsEmpty() && child != object) PostRemoval(child, depth + 1);
    std::vector<std::pair<TTesObjRef, int32_t>> singles;
    for (TDataLink* link : WatchedReferrers(object)) {
        const TTesObjRef watched = link->object;
        std::vector<int32_t> fields;
        std::vector<bool> lists, owning;
        if (!watched.FindLinksTo(object, fields, lists, owning)) continue;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (lists[i])
                PostChildRemoved(watched, fields[i], object, owning[i]);
            else
                singles.emplace_back(watched, fields[i]);
        }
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
    if (TCommandQueue* queue = CommandQueue()) queue->Clear();
    DispatchLinkEvents();
    if (TTessarline* root = GetTessarline()) root->SetModified(false);
}
