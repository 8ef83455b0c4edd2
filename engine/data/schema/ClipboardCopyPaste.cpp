// Filling a scratch clipboard root with copies of objects (under their own
// ids) or of animation frames, and pasting its listed objects into a project
// as duplicates with new ids. The trees are walked with an explicit stack
// and each object is met once per tree: a pasted text is outside input, and
// its owning links may form cycles or chains of any length.
#include <algorithm>
#include <unordered_map>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTessarlineObject.h"

namespace {

struct OwnedChild {
    TTessarlineObject* object;
    int32_t fieldId;
};

// The objects a parent owns, with the field that holds each, in the order of
// its fields and lists.
std::vector<OwnedChild> OwnedChildren(TTessarlineObject* parent) {
    std::vector<OwnedChild> children;
    TTessarline* root = parent->GetRoot();
    TTypeGroup* group = parent->GetSchema();
    if (!root || !group) return children;
    for (const TFieldDef& def : group->GetFields()) {
        void* slot = parent->GetFieldAddress(&def);
        if (!slot) continue;
        if (def.type == kTypeLink) {
            const TLink& link = *static_cast<TLink*>(slot);
            if (!link.IsOwning() || link.target.IsEmpty()) continue;
            if (TTessarlineObject* child = root->FindObject(link.target))
                children.push_back({child, def.fieldId});
        } else if (def.type == kTypeLinkList) {
            const TLinkList& list = *static_cast<TLinkList*>(slot);
            if (list.empty() || !list.front().IsOwning()) continue;
            for (const TLink& link : list)
                if (TTessarlineObject* child = root->FindObject(link.target))
                    children.push_back({child, def.fieldId});
        }
    }
    return children;
}

// Drops the owning links of a duplicate whose targets it did not adopt: a
// second owner (a child met twice) or an object the text did not hold.
void DropForeignChildren(TTessarlineObject* duplicate, const std::unordered_set<int64_t>& adopted) {
    auto foreign = [&](const TLink& link) {
        return link.IsOwning() && !link.target.IsEmpty() && adopted.count(TeamIdKey(link.target)) == 0;
    };
    for (const TFieldDef& def : duplicate->GetSchema()->GetFields()) {
        void* slot = duplicate->GetFieldAddress(&def);
        if (!slot) continue;
        if (def.type == kTypeLink) {
            TLink& link = *static_cast<TLink*>(slot);
            if (foreign(link)) link.Reset();
        } else if (def.type == kTypeLinkList) {
            TLinkList& list = *static_cast<TLinkList*>(slot);
            list.erase(std::remove_if(list.begin(), list.end(), foreign), list.end());
        }
    }
}

} // namespace

struct TTessarlineClipboard::PasteWalk {
    struct Duplicate {
        TObjectId source;
        TTesObjRef copy;
        std::unordered_set<int64_t> adopted; // source ids of its children
    };
    std::unordered_set<int64_t> visited;
    std::vector<Duplicate> duplicates;
};

// A source that a later tree meets again (a listed object that is also a
// descendant of an earlier listed one) has a copy in each tree, and the
// remapping, which knows one copy per source, the first, gives that one to
// every link: the later tree's parent records and links among its own objects
// would name the earlier tree's copies, and its top would lose its children.
// Such a tree keeps, by the first copies, its own ones, to take them back.
struct TTessarlineClipboard::PasteRecord {
    struct OwnCopies {
        std::vector<TTesObjRef> copies;
        TTeamIdMap byFirstCopy;
    };
    std::unordered_set<int64_t> duplicated; // every source any tree copied
    std::vector<OwnCopies> trees;           // the trees that met sources again
};

TObjectVector TTessarlineClipboard::ListedObjects() const {
    TObjectVector listed;
    GetGameObject().GetLinks(kClipboardObjects, 0, listed);
    return listed;
}

void TTessarlineClipboard::AddObjects(const TObjectVector& objects) {
    std::unordered_set<int64_t> visited;
    for (const TTesObjRef& object : objects)
        CopyTree(object, visited);
    GetGameObject().SetLinks(kClipboardObjects, objects, false);
}

TTesObjRef TTessarlineClipboard::CopyObjectTree(const TTesObjRef& object) {
    std::unordered_set<int64_t> visited;
    return CopyTree(object, visited);
}

TTesObjRef TTessarlineClipboard::CopyTree(const TTesObjRef& object, std::unordered_set<int64_t>& visited) {
    TTesObjRef top;
    std::vector<TTesObjRef> pending{object};
    while (!pending.empty()) {
        TTesObjRef source = std::move(pending.back());
        pending.pop_back();
        if (source.IsEmpty() || !visited.insert(TeamIdKey(source.GetRef())).second) continue;
        TTesObjRef copy = CloneObjectWithId(source, false);
        if (source == object) top = copy;
        TObjectVector children;
        source.GetOwnedObjects(children);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return top;
}

void TTessarlineClipboard::AddAnimationFrames(const TTesObjRef& animation,
                                              const std::vector<int32_t>& frames) {
    TTesObjRef copy = CloneObjectWithId(animation, false);
    if (copy.IsEmpty()) return;
    GetGameObject().SetLinks(kClipboardObjects, TObjectVector{animation}, false);
    TSpriteList sprites, chosen;
    animation.GetSprites(xn::AnimationSprites, sprites);
    for (size_t i = 0, cursor = 0; i < sprites.size() && cursor < frames.size(); ++i)
        if (static_cast<int32_t>(i) == frames[cursor]) {
            chosen.push_back(sprites[i]);
            ++cursor;
        }
    copy.SetSprites(xn::AnimationSprites, chosen, kSetAlways);
    TObjectVector children;
    animation.GetOwnedObjects(children);
    std::unordered_set<int64_t> visited;
    for (const TTesObjRef& child : children) {
        if (child->GetTableIndex() != eAnimationFrames) continue;
        auto listed = std::find(frames.begin(), frames.end(), child.GetInt(xn::AnimationFrameIndex));
        if (listed == frames.end()) {
            copy.RemoveLink(xn::AnimationPropertyFrames, child.GetRef(), false);
            continue;
        }
        CopyTree(child, visited)
            .SetInt(xn::AnimationFrameIndex, static_cast<int32_t>(listed - frames.begin()), kSetAlways);
    }
}

bool TTessarlineClipboard::PasteObjectsInto(TTessarline& target, const TTesObjRef& parent, int32_t fieldId,
                                            TObjectVector& out) {
    if (parent.IsEmpty()) return false;
    TObjectVector listed = ListedObjects();
    int32_t parentTable = parent->GetTableIndex();
    TTypeGroup* group = parentTable == -1 ? target.GetGameTypeGroup() : nullptr;
    if (TTable* table = target.GetTable(parentTable)) group = table->GetSchema();
    const TFieldDef* def = group ? group->HasField(fieldId) : nullptr;
    if (!def) return false;
    for (const TTesObjRef& object : listed)
        if (def->linkTable < 0 || object->GetTableIndex() != def->linkTable) return false;
    out.clear();
    target.RefreshTables();
    PasteRecord record;
    for (const TTesObjRef& object : listed)
        DuplicateObjectTree(target, object, parent, fieldId, out, true, record);
    FinishPaste(target, record);
    return true;
}

TTesObjRef TTessarlineClipboard::DuplicateObjectTree(TTessarline& target, const TTesObjRef& source,
                                                     const TTesObjRef& parent, int32_t fieldId,
                                                     TObjectVector& out, bool topLevel) {
    PasteRecord record;
    return DuplicateObjectTree(target, source, parent, fieldId, out, topLevel, record);
}

TTesObjRef TTessarlineClipboard::DuplicateObjectTree(TTessarline& target, const TTesObjRef& source,
                                                     const TTesObjRef& parent, int32_t fieldId,
                                                     TObjectVector& out, bool topLevel, PasteRecord& record) {
    if (source.IsEmpty()) return TTesObjRef();
    PasteWalk walk;
    TTesObjRef top = topLevel ? DuplicateTree(target, source.Get(), parent.GetRef(), fieldId, walk)
                              : DuplicateTree(target, source.Get(), TObjectId(), -1, walk);
    if (topLevel && !top.IsEmpty()) out.push_back(top);
    bool metAgain = false;
    for (const PasteWalk::Duplicate& duplicate : walk.duplicates) {
        DropForeignChildren(duplicate.copy.Get(), duplicate.adopted);
        metAgain = !record.duplicated.insert(TeamIdKey(duplicate.source)).second || metAgain;
    }
    if (!metAgain) return top;
    PasteRecord::OwnCopies& own = record.trees.emplace_back();
    for (const PasteWalk::Duplicate& duplicate : walk.duplicates) {
        own.copies.push_back(duplicate.copy);
        const TObjectId first = target.FindDuplicate(duplicate.source);
        if (first != duplicate.copy.GetRef()) own.byFirstCopy.Add(first, duplicate.copy.GetRef());
    }
    return top;
}

void TTessarlineClipboard::FinishPaste(TTessarline& target, const PasteRecord& record) {
    target.RemapDuplicatedLinks(false);
    for (const PasteRecord::OwnCopies& tree : record.trees)
        for (const TTesObjRef& copy : tree.copies) {
            copy->SetParentRef(tree.byFirstCopy.Translate(copy->GetParentRef()));
            copy->RemapLinks(tree.byFirstCopy);
        }
}

// Children keep their source parent's id, which the remapping turns into the
// parent's duplicate. It is the parent the walk met them under, whatever
// parent record the text gave them: a record naming another object would let
// the remapping hand a pasted child to an unrelated object of the target.
TTesObjRef TTessarlineClipboard::DuplicateTree(TTessarline& target, TTessarlineObject* source,
                                               const TObjectId& parent, int32_t fieldId, PasteWalk& walk) {
    struct Pending {
        TTessarlineObject* source;
        size_t owner; // index into walk.duplicates
        int32_t fieldId;
    };
    walk.visited.insert(TeamIdKey(source->GetRef()));
    TTesObjRef top(target.DuplicateRawObject(source, parent, fieldId));
    if (top.IsEmpty()) return top;
    std::vector<TTessarlineObject*> sources{source}; // by index into walk.duplicates
    walk.duplicates.push_back({source->GetRef(), top, {}});
    std::vector<Pending> pending;
    auto pushChildren = [&](size_t owner) {
        std::vector<OwnedChild> children = OwnedChildren(sources[owner]);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({it->object, owner, it->fieldId});
    };
    pushChildren(0);
    while (!pending.empty()) {
        Pending next = pending.back();
        pending.pop_back();
        if (!walk.visited.insert(TeamIdKey(next.source->GetRef())).second) continue;
        TTessarlineObject* duplicate = target.DuplicateRawObject(next.source, TObjectId(), -1);
        if (!duplicate) continue;
        walk.duplicates[next.owner].adopted.insert(TeamIdKey(next.source->GetRef()));
        duplicate->SetParentRef(sources[next.owner]->GetRef());
        duplicate->SetParentField(next.fieldId);
        sources.push_back(next.source);
        walk.duplicates.push_back({next.source->GetRef(), TTesObjRef(duplicate), {}});
        pushChildren(sources.size() - 1);
    }
    return top;
}

bool TTessarlineClipboard::PasteAnimationFramesInto(TTessarline& target, const TTesObjRef& animation,
                                                    TObjectVector& out, int32_t position) {
    TObjectVector listed = ListedObjects();
    if (listed.empty() || listed[0]->GetTableIndex() != eAnimations) return false;
    if (animation.IsEmpty() || animation->GetTableIndex() != eAnimations) return false;
    const TTesObjRef& copied = listed[0];
    out.clear();
    target.RefreshTables();
    TSpriteList inserted, sprites;
    copied.GetSprites(xn::AnimationSprites, inserted);
    animation.GetSprites(xn::AnimationSprites, sprites);
    size_t at = static_cast<size_t>(std::clamp<int32_t>(position, 0, static_cast<int32_t>(sprites.size())));
    sprites.insert(sprites.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    TTesObjRef(animation).SetSprites(xn::AnimationSprites, sprites, kSetAlways);
    TObjectVector children;
    copied.GetOwnedObjects(children);
    PasteRecord record;
    for (const TTesObjRef& child : children) {
        if (child->GetTableIndex() != eAnimationFrames) continue;
        TTesObjRef duplicate =
            DuplicateObjectTree(target, child, animation, child->GetParentField(), out, true, record);
        duplicate.SetInt(xn::AnimationFrameIndex,
                         duplicate.GetInt(xn::AnimationFrameIndex) + static_cast<int32_t>(at), kSetAlways);
    }
    FinishPaste(target, record);
    return true;
}
