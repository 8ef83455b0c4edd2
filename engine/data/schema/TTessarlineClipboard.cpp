#include "data/schema/TTessarlineClipboard.h"

#include <algorithm>

#include "data/schema/GameSchemaBuild.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"

namespace {

TTypeGroup* NewClipboardGroup(TTessarline* root) {
    return new TTypeGroup(root, builtinxml::kClipboard, -1, kStorageProject, -1, -1, -1, -1);
}

void DeclareRootFields(TTypeGroup& group) {
    group.Reset(TTessarlineGame::kDataVersion, TTessarlineGame::kDataVersion);
    const int32_t fields[][2] = {{TTessarlineClipboard::kClipboardObjects, kTypeLinkList},
                                 {TTessarlineClipboard::kClipboardParentTable, kTypeInt},
                                 {TTessarlineClipboard::kClipboardParentField, kTypeInt}};
    for (const auto& field : fields) {
        TFieldDef def;
        def.Set(field[0], field[1], kStorageProject, 1, -1, -1, -1, -2);
        group.AddField(def);
    }
}

} // namespace

TTessarlineClipboard::TTessarlineClipboard()
    : TTessarline(NewClipboardGroup(this), TTessarlineGame::kDataVersion) {
    gameschema::AddGameTables(*this);
    PrepareFieldDirectory(TTessarlineGame::kFieldDirectorySize);
    DeclareRootFields(*GetGameTypeGroup());
    gameschema::DeclareGameFields(*this, TTessarlineGame::kDataVersion, false);
    ClearData();
}

// The frames go first: their copies still belong to this root's tables.
TTessarlineClipboard::~TTessarlineClipboard() {
    m_frames.clear();
}

void TTessarlineClipboard::DeclareSchema(int32_t) {}

// A copy keeps no back-references here. When it leaves (restored, discarded,
// or replaced by a newer copy with its id), the dying object would otherwise
// take along the links that other frames' copies hold to its id.
void TTessarlineClipboard::StoreObjects(const TTesObjRef& object) {
    m_frames.emplace_back();
    Frame& frame = m_frames.back();
    std::unordered_set<int64_t> stored;
    std::vector<TTesObjRef> pending{object};
    while (!pending.empty()) {
        TTesObjRef source = std::move(pending.back());
        pending.pop_back();
        if (source.IsEmpty() || !stored.insert(TeamIdKey(source.GetRef())).second) continue;
        // An older frame holding this id keeps its copy, out of the table:
        // both stay restorable.
        if (TTessarlineObject* older = FindObject(source.GetRef())) RemoveCopy(older);
        TTesObjRef copy = CloneObjectWithId(source, false);
        if (!copy.IsEmpty()) {
            copy->DropOwnBackReferences();
            frame.objects.push_back(copy);
        }
        if (TTessarline* home = source.GetRoot()) home->FindReferencesTo(source.GetRef(), frame.references);
        TObjectVector children;
        source.GetOwnedObjects(children);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    std::unordered_set<int64_t> copied;
    for (const TTesObjRef& copy : frame.objects)
        copied.insert(TeamIdKey(copy.GetRef()));
    // Links inside the tree travel with the copies' own values.
    std::vector<TBackRef>& refs = frame.references;
    refs.erase(std::remove_if(refs.begin(), refs.end(),
                              [&](const TBackRef& r) { return copied.count(TeamIdKey(r.source)) != 0; }),
               refs.end());
}

void TTessarlineClipboard::RemoveCopy(TTessarlineObject* copy) {
    TTable* table = GetTable(copy->GetTableIndex());
    if (table && table->FindObject(copy->GetObjectId()) == copy) table->RemoveObject(copy, true);
}

// The newest frame whose stored object is top: the editor's undo queue may
// drop a command from the middle of its history, so the frame another
// command asks for need not be the newest one.
size_t TTessarlineClipboard::FrameOf(const TObjectId& top) const {
    for (size_t i = m_frames.size(); i-- > 0;)
        if (!m_frames[i].objects.empty() && m_frames[i].objects.front().GetRef() == top) return i;
    return m_frames.size();
}

TTesObjRef TTessarlineClipboard::RestoreObjects(const TObjectId& top, TTessarline& target) {
    const size_t at = FrameOf(top);
    if (at == m_frames.size()) return TTesObjRef();
    Frame frame = std::move(m_frames[at]);
    m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(at));
    for (const TTesObjRef& copy : frame.objects) {
        target.CloneObjectWithId(copy, copy.GetRef() == top);
        RemoveCopy(copy.Get());
    }
    for (const TBackRef& ref : frame.references) {
        TTessarlineObject* source = target.FindObject(ref.source);
        TTessarlineObject* linked = target.FindObject(ref.target);
        // A list that still holds the link would get it twice.
        if (source && linked && !source->LinksTo(ref.fieldId, linked))
            source->SetLinkFieldEx(ref.fieldId, linked->GetRef(), false);
    }
    TTesObjRef restored;
    target.LookupObject(top, restored, true);
    return restored;
}

// The copies leave the tables too: left there, they would keep a later store
// of the same ids from being restorable.
void TTessarlineClipboard::DiscardStoredObjects(const TObjectId& top) {
    const size_t at = FrameOf(top);
    if (at == m_frames.size()) return;
    for (const TTesObjRef& copy : m_frames[at].objects)
        RemoveCopy(copy.Get());
    m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(at));
}

void TTessarlineClipboard::GetStoredObjects(TObjectVector& out) const {
    if (!m_frames.empty()) out = m_frames.back().objects;
}
