#include "data/store/TRootLoadGuard.h"

#include <utility>

#include "data/store/FieldValue.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"

namespace {

// A stand-in with the original's identity, header and values. Links are
// copied as they are: the back-reference index already holds their entries.
TTessarlineObject* CopyObject(TTessarlineObject* source) {
    TTypeGroup* group = source->GetSchema();
    TTessarlineObject* copy = TTessarlineObject::Create(source->GetObjectId(), source->GetSortIndex(),
                                                        source->GetTableIndex(), group);
    copy->GetNameAddr()->Assign(source->GetName());
    copy->SetParentRef(source->GetParentRef());
    copy->SetParentField(source->GetParentField());
    copy->SetStamp(source->GetStamp());
    copy->SetMarked(source->IsMarked());
    copy->SetScratchMark(source->HasScratchMark());
    if (source->IsChanged()) copy->MarkChanged();
    for (const TFieldDef& def : group->GetFields()) {
        void* to = copy->GetFieldAddress(&def);
        const void* from = source->GetFieldAddress(&def);
        if (!to || !from) continue;
        if (def.type == kTypeLink)
            *static_cast<TLink*>(to) = *static_cast<const TLink*>(from);
        else if (def.type == kTypeLinkList)
            *static_cast<TLinkList*>(to) = *static_cast<const TLinkList*>(from);
        else
            AssignValue(static_cast<uint32_t>(def.type), to, from);
    }
    return copy;
}

} // namespace

TRootLoadGuard::TRootLoadGuard(TTessarline* root, bool overlay)
    : m_root(root), m_overlay(overlay), m_game(root->m_gameObject), m_sortedPrefix(root->m_sortedPrefix),
      m_pendingParents(root->m_pendingParents), m_declaredVersion(root->GetDeclaredSchemaVersion()),
      m_projectType(root->GetProjectType()), m_revision(root->GetRevision()),
      m_fileName(root->GetFileNameRef()), m_projectPath(root->GetProjectPath()),
      m_modified(root->IsModified()) {
    // A load that empties the root starts with an empty index anyway.
    if (overlay)
        m_backRefs = root->m_backRefs;
    else
        m_backRefs.swap(root->m_backRefs);
    root->m_gameObject = m_game ? CopyObject(m_game) : nullptr;
    m_tables.reserve(root->GetTablesInOrder().size());
    for (TTable* table : root->GetTablesInOrder()) {
        TStash stash{table, table->TakeContents(), {}};
        if (overlay) {
            TTableContents copies;
            copies.nextId = stash.originals.nextId;
            copies.baseline = stash.originals.baseline;
            for (TTessarlineObject* original : stash.originals.objects) {
                TTessarlineObject* copy = CopyObject(original);
                copies.objects.push_back(copy);
                stash.copies.push_back(copy->AddRef());
            }
            table->RestoreContents(std::move(copies));
        }
        m_tables.push_back(std::move(stash));
    }
}

TRootLoadGuard::~TRootLoadGuard() {
    RollBack();
}

// Gone as an emptying root lets objects go: whatever the load changed about
// links to and from it already happened on the stand-ins.
void TRootLoadGuard::DiscardQuietly(TTessarlineObject* object) {
    bool clearing = m_root->m_clearing;
    m_root->m_clearing = true;
    object->Remove(false, false);
    m_root->m_clearing = clearing;
}

// Out-of-line blocks are laid out by the declared version: the originals'
// go while the root is laid out as it was when they were made.
void TRootLoadGuard::FreeOriginalsOutOfLine() {
    int32_t loaded = m_root->GetDeclaredSchemaVersion();
    if (loaded == m_declaredVersion || m_declaredVersion == 0) return;
    bool clearing = m_root->m_clearing;
    m_root->m_clearing = true;
    m_root->DeclareSchema(m_declaredVersion);
    if (m_game) m_game->FreeOutOfLineFields();
    for (TStash& stash : m_tables)
        for (TTessarlineObject* original : stash.originals.objects)
            original->FreeOutOfLineFields();
    m_root->DeclareSchema(loaded);
    m_root->m_clearing = clearing;
}

void TRootLoadGuard::ReleaseCopies() {
    for (TStash& stash : m_tables) {
        for (TTessarlineObject* copy : stash.copies)
            copy->Release();
        stash.copies.clear();
    }
}

void TRootLoadGuard::Commit() {
    if (!m_open) return;
    m_open = false;
    FreeOriginalsOutOfLine();
    if (TTessarlineObject* copy = m_root->m_gameObject; copy && m_game) {
        // A project load resets the game object and drops its listeners; a
        // savegame updates it in place and keeps them.
        m_game->ExchangeContents(*copy, !m_overlay);
        m_root->m_gameObject = m_game;
        DiscardQuietly(copy);
    }
    for (TStash& stash : m_tables) {
        for (size_t i = 0; i < stash.originals.objects.size(); ++i) {
            TTessarlineObject* original = stash.originals.objects[i];
            TTessarlineObject* copy = m_overlay ? stash.copies[i] : nullptr;
            // A copy the load kept stands for an object it updated in place;
            // one it removed, for an object it removed.
            if (copy && !copy->IsEmpty() && stash.table->ReplaceObject(copy, original)) {
                original->ExchangeContents(*copy, false);
                DiscardQuietly(copy);
            } else {
                DiscardQuietly(original);
            }
        }
        stash.originals.objects.clear();
    }
    ReleaseCopies();
}

void TRootLoadGuard::RollBack() {
    if (!m_open) return;
    m_open = false;
    bool clearing = m_root->m_clearing;
    m_root->m_clearing = true;
    for (TStash& stash : m_tables)
        stash.table->Clear();
    if (m_root->m_gameObject) m_root->m_gameObject->Remove(false, false);
    m_root->m_clearing = clearing;
    ReleaseCopies();
    // The layout goes back too, or the next load would read with the one of
    // the file that failed (0: the root had none).
    if (m_declaredVersion != 0 && m_root->GetDeclaredSchemaVersion() != m_declaredVersion)
        m_root->DeclareSchema(m_declaredVersion);
    m_root->m_gameObject = m_game;
    for (TStash& stash : m_tables)
        stash.table->RestoreContents(std::move(stash.originals));
    m_root->m_backRefs.swap(m_backRefs);
    m_root->m_sortedPrefix = m_sortedPrefix;
    m_root->m_pendingParents.swap(m_pendingParents);
    m_root->SetProjectType(m_projectType);
    m_root->SetRevision(m_revision);
    m_root->SetFileName(m_fileName);
    m_root->SetProjectPath(m_projectPath);
    m_root->SetModified(m_modified);
}
