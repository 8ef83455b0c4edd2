// Random sequences of link edits on a small data root (scenes owning objects,
// objects owning children and referring to each other, lists that name one
// target several times), checked after every step: the back-reference index
// holds exactly one entry per referring link, every referring link reaches an
// object that exists, and each owned object names its owner as parent.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "data/store/TTessarline.h"
#include "platform/Log.h"

namespace {

enum : int32_t { kScenes = 0, kObjects = 1 };
enum : int32_t {
    kGameScenes = 100,
    kSceneObjects = 101,
    kVisitors = 102,
    kMainObject = 103,
    kTarget = 104,
    kChildren = 105,
    kPart = 106,
    kSize = 107,
    kLastField = 108,
};

class FuzzRoot : public TTessarline {
public:
    FuzzRoot() : TTessarline(new TTypeGroup(this, 0, -1, -1, -1), 1) {
        ReserveTables(2);
        AddTable(0, kScenes, L"eScenes", L"Scene", L"Scenes", new TTypeGroup(this, 0, kScenes, -1, -1), -1,
                 false);
        AddTable(0, kObjects, L"eObjects", L"Object", L"Objects", new TTypeGroup(this, 0, kObjects, -1, -1),
                 -1, false);
        DeclareSchema(1);
        ClearData();
    }
    void DeclareSchema(int32_t version) override {
        PrepareFieldDirectory(kLastField);
        Declare(GetGameTypeGroup(), version, {{kGameScenes, kTypeLinkList}});
        Declare(GetTableSchema(kScenes), version,
                {{kSceneObjects, kTypeLinkList}, {kVisitors, kTypeLinkList}, {kMainObject, kTypeLink}});
        Declare(GetTableSchema(kObjects), version,
                {{kTarget, kTypeLink}, {kChildren, kTypeLinkList}, {kPart, kTypeLink}, {kSize, kTypeInt}});
        SetDeclaredSchemaVersion(version);
    }

private:
    struct Field {
        int32_t id, type;
    };
    static void Declare(TTypeGroup* group, int32_t version, std::initializer_list<Field> fields) {
        group->Reset(version, 1);
        for (const Field& f : fields) {
            TFieldDef def;
            def.Init(f.id, f.type, -1, -1);
            group->AddField(def);
        }
    }
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

TTesObjRef Pick(FuzzRoot& root, int32_t table, Reader& in) {
    TObjectVector all;
    root.GetObjects(table, all, false);
    if (all.empty()) return TTesObjRef();
    return all[in.Byte() % all.size()];
}

// The links a field holds: its one link, or its list.
std::vector<TLink> LinksOf(TTessarlineObject* holder, const TFieldDef& def) {
    void* slot = holder->GetFieldAddress(&def);
    if (def.type == kTypeLink) return {*static_cast<TLink*>(slot)};
    if (def.type == kTypeLinkList) return *static_cast<TLinkList*>(slot);
    return {};
}

using TLinkKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

TLinkKey KeyOf(const TObjectId& source, const TObjectId& target, int32_t fieldId) {
    return {source.tableIndex, source.objectId, target.tableIndex, target.objectId, fieldId};
}

// Counts the referring links of one object. With targetsLive, traps on one
// whose target is gone: a later object given that id would silently inherit
// the link. (A deleted object that a handle still holds keeps its referrers
// until it dies, so the test waits until no handles are held.)
void CountReferringLinks(FuzzRoot& root, TTessarlineObject* holder, bool targetsLive,
                         std::map<TLinkKey, int>& links) {
    for (const TFieldDef& def : holder->GetSchema()->GetFields()) {
        for (const TLink& link : LinksOf(holder, def)) {
            if (link.IsOwning() || link.IsAny() || link.target.IsEmpty()) continue;
            if (targetsLive && !root.FindObject(link.target)) __builtin_trap();
            ++links[KeyOf(holder->GetRef(), link.target, def.fieldId)];
        }
    }
}

void CheckOwned(FuzzRoot& root, TTessarlineObject* holder) {
    for (const TFieldDef& def : holder->GetSchema()->GetFields()) {
        for (const TLink& link : LinksOf(holder, def)) {
            if (!link.IsOwning()) continue;
            TTessarlineObject* child = root.FindObject(link.target);
            if (child &&
                (child->GetParentRef() != holder->GetRef() || child->GetParentField() != def.fieldId))
                __builtin_trap();
        }
    }
}

void CheckInvariants(FuzzRoot& root, bool handlesHeld) {
    std::map<TLinkKey, int> links, entries;
    for (const TBackRef& ref : root.GetBackReferences())
        ++entries[KeyOf(ref.source, ref.target, ref.fieldId)];
    CountReferringLinks(root, root.GetGameObjectPtr(), !handlesHeld, links);
    CheckOwned(root, root.GetGameObjectPtr());
    for (int32_t table : {kScenes, kObjects}) {
        TObjectVector all;
        root.GetObjects(table, all, false);
        for (const TTesObjRef& o : all) {
            CountReferringLinks(root, o.Get(), !handlesHeld, links);
            CheckOwned(root, o.Get());
        }
    }
    if (links != entries) __builtin_trap();
}

// Duplication copies whole subtrees, as the script and clipboard callers do.
void DuplicateTree(FuzzRoot& root, const TTesObjRef& source) {
    if (source.IsEmpty()) return;
    root.DuplicateObject(source, TObjectId(), -1);
    TObjectVector children;
    source.GetOwnedObjects(children);
    for (const TTesObjRef& child : children)
        DuplicateTree(root, child);
}

void Step(FuzzRoot& root, Reader& in, TObjectVector& held) {
    TTesObjRef game = root.GetGameObject();
    switch (in.Byte() % 18) {
    case 0:
        root.CreateObject(kScenes, game, kGameScenes, true);
        break;
    case 1:
        root.CreateObject(kObjects, Pick(root, kScenes, in), kSceneObjects, true);
        break;
    case 2:
        root.CreateObject(kObjects, Pick(root, kObjects, in), kChildren, true);
        break;
    case 3: {
        TTesObjRef holder = Pick(root, kObjects, in);
        TTesObjRef child = root.CreateObject(kObjects, TTesObjRef(), -1, false);
        if (!holder.IsEmpty() && !child.IsEmpty()) {
            child->SetParent(holder.Get(), kPart, false);
        }
        break;
    }
    case 4:
        Pick(root, kObjects, in).SetLink(kTarget, Pick(root, kObjects, in), in.Byte() & 1);
        break;
    case 5:
        Pick(root, kScenes, in).SetLink(kVisitors, Pick(root, kObjects, in), false);
        break;
    case 6: {
        TTesObjRef doomed = Pick(root, in.Byte() & 1 ? kObjects : kScenes, in);
        if (in.Byte() & 1) held.push_back(doomed); // keeps the removed object alive for a while
        doomed.DeleteObject();
        break;
    }
    case 7:
        Pick(root, kObjects, in).MoveInParentList(Pick(root, kScenes, in), kSceneObjects);
        break;
    case 8:
        Pick(root, kObjects, in).Reorder(in.Byte() % 5);
        break;
    case 9: {
        root.RefreshTables();
        DuplicateTree(root, Pick(root, kObjects, in)); // one tree per group: an object is copied once
        root.RemapDuplicatedLinks(in.Byte() & 1);
        break;
    }
    case 10:
        Pick(root, kScenes, in).ClearLink(kMainObject, false);
        break;
    case 11:
        Pick(root, kScenes, in).SetLink(kMainObject, Pick(root, kObjects, in), false);
        break;
    case 12: {
        std::vector<TTessarlineObject*> list;
        for (int n = in.Byte() % 4; n > 0; --n)
            list.push_back(Pick(root, kObjects, in).Get());
        Pick(root, kScenes, in).SetLinks(kVisitors, list, in.Byte() & 1);
        break;
    }
    case 13: {
        TTesObjRef scene = Pick(root, kScenes, in);
        scene.RemoveLink(kVisitors, Pick(root, kObjects, in).GetRef(), false);
        break;
    }
    case 14:
        root.CopyObjectInto(Pick(root, kObjects, in), Pick(root, kScenes, in), kSceneObjects);
        break;
    case 15: {
        // The same target appended again: lists with repeats.
        TTesObjRef scene = Pick(root, kScenes, in);
        TTesObjRef target = Pick(root, kObjects, in);
        for (int n = 1 + in.Byte() % 3; n > 0; --n)
            scene.SetLink(kVisitors, target, false);
        break;
    }
    case 16: {
        // A whole list copied, repeats and all, as a field copy does.
        std::vector<int32_t> only{kVisitors};
        Pick(root, kScenes, in).CopyFieldsFrom(Pick(root, kScenes, in), in.Byte() & 1, &only);
        break;
    }
    default:
        // Handles elsewhere keep objects alive past their deletion.
        if (held.size() > 4)
            held.clear();
        else
            held.push_back(Pick(root, kObjects, in));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    FuzzRoot root;
    TObjectVector held;
    Reader in(data, size);
    for (int steps = 0; in.More() && steps < 200; ++steps) {
        Step(root, in, held);
        CheckInvariants(root, !held.empty());
    }
    held.clear();
    CheckInvariants(root, false);
    return 0;
}
