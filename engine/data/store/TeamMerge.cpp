// Team files: the data root's side of handing out copies of a project and
// taking their new, changed and deleted objects back. The main project and a
// team file start from the same objects, baselines and revision; what either
// side changes afterwards carries that revision or a later one in its stamp.
// The merge runs on the main project's root and only reads the member root.
#include <algorithm>

#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"

namespace {

// The comparison reads each type group's collected fields, a scratch list
// that any writer may have refilled since the last step.
void PrepareFieldLists(TTessarline& root) {
    root.GetGameTypeGroup()->CollectFields(false, false, true);
    for (TTable* table : root.GetTablesInOrder())
        if (table->GetSchema()) table->GetSchema()->CollectFields(false, false, true);
}

// False when the merge stops at the game objects.
bool MergeGameObjects(TTessarline& main, TTessarline& member, TTeamMergeState& state) {
    TTessarlineObject* ours = main.GetGameObjectPtr();
    TTessarlineObject* theirs = member.GetGameObjectPtr();
    // A member stamp below the member's revision means nothing changed there since the copy: at
    // revision 12, stamp 11 leaves here and stamp 12 goes on.
    if (!ours || !theirs || theirs->GetStamp() < member.GetRevision()) return true;
    // A strictly later member stamp wins outright: the fields are copied and no conflict is
    // listed. Equal stamps, or a later one of ours, go on to the comparison.
    if (ours->GetStamp() < theirs->GetStamp()) {
        ours->CopyFieldsFrom(theirs, false, nullptr);
        return true;
    }
    ours->CompareFields(5, theirs, state);
    // The game object's name is never merged.
    std::vector<TTeamConflict>& conflicts = state.conflicts;
    // remove_if only moves the kept entries forward; erase then cuts off the tail. A list holding
    // nothing but the name entry ends up empty, and the merge goes on without stopping.
    conflicts.erase(std::remove_if(conflicts.begin(), conflicts.end(),
                                   [](const TTeamConflict& c) { return c.fieldId == -1; }),
                    conflicts.end());
    if (conflicts.empty()) return true;
    state.thisObject = ours;
    state.memberObject = theirs;
    // Cursor 0 makes the next MergeChangedObjects call pass over the game objects and begin with
    // the first table.
    state.cursor = 0;
    state.position = -1;
    state.memberNewer = theirs->GetStamp() >= ours->GetStamp();
    return false;
}

} // namespace

void TTessarline::NextRevision() {
    m_revision = m_revision <= 0 ? 1 : m_revision + 1;
}

bool TTessarline::MarkTeamMain() {
    // Type 1 is what MarkTeamMember sets, so a member file is refused before its type or baselines
    // are touched.
    if (m_projectType == 1) return false;
    m_projectType = 0;
    for (TTable* table : m_tables)
        if (table) table->MarkBaseline();
    return true;
}

void TTessarline::MarkTeamMember() {
    m_projectType = 1;
    for (TTable* table : m_tables)
        if (table) table->MarkBaseline();
}

void TTessarline::CollectNewObjects(TObjectVector& out) const {
    for (TTable* table : m_tables)
        if (table) table->CollectNewObjects(out);
}

void TTessarline::CollectDeletedObjects(const TTessarline& other, TObjectVector& out) const {
    for (size_t i = 0; i < m_tables.size(); ++i) {
        TTable* theirs = other.GetTable(static_cast<int32_t>(i));
        if (m_tables[i] && theirs) m_tables[i]->CollectMissingObjects(*theirs, out);
    }
}

void TTessarline::CollectChangedObjects(TObjectVector& out) const {
    if (m_gameObject && m_gameObject->GetStamp() >= m_revision) out.emplace_back(m_gameObject);
    for (TTable* table : m_tables)
        if (table) table->CollectChangedObjects(out);
}

int32_t TTessarline::CountConflicts(const TTessarline& other) const {
    int32_t revision = other.GetRevision();
    TTessarlineObject* theirs = other.GetGameObjectPtr();
    // Both sides are measured against the other root's revision, and the test adds 0 or 1: at
    // revision 12, stamps 12 and 14 count as one conflict, stamps 11 and 14 as none.
    int32_t count =
        m_gameObject && theirs && m_gameObject->GetStamp() >= revision && theirs->GetStamp() >= revision;
    for (size_t i = 0; i < m_tables.size(); ++i) {
        TTable* otherTable = other.GetTable(static_cast<int32_t>(i));
        if (m_tables[i] && otherTable) count += m_tables[i]->CountBothChanged(*otherTable);
    }
    return count;
}

// Gathers pairs of original and copy in m_teamImports. It has to run before MergeChangedObjects
// reaches its end, where FinishTeamMerge uses up those pairs.
void TTessarline::ImportNewObjects(TTessarline& member) {
    m_teamMergeOpen = true;
    RefreshTables();
    for (size_t i = 0; i < m_tables.size(); ++i) {
        TTable* theirs = member.GetTable(static_cast<int32_t>(i));
        if (m_tables[i] && theirs) m_tables[i]->ImportNewObjects(*theirs, m_teamImports);
    }
}

// Runs in steps over the caller's state. A fresh merge starts with a negative cursor. A return
// with thisObject set is a stop for conflicts, and the next call with the same state resumes from
// the cursor. A return with thisObject null means the merge has finished.
void TTessarline::MergeChangedObjects(TTessarline& member, TTeamMergeState& state) {
    state.conflicts.clear();
    state.thisObject = nullptr;
    state.memberObject = nullptr;
    m_teamMergeOpen = true;
    PrepareFieldLists(*this);
    PrepareFieldLists(member);
    if (state.cursor < 0) {
        m_merging = true;
        state.position = -1;
        if (!MergeGameObjects(*this, member, state)) return;
        state.cursor = 0;
    }
    // The loop has no bound of its own: it ends at the first index for which either root gives no
    // table.
    for (int32_t index = state.cursor;; ++index) {
        TTable* ours = GetTable(index);
        TTable* theirs = member.GetTable(index);
        if (!ours || !theirs) break;
        ours->MergeStep(*theirs, state);
        if (state.thisObject) {
            // Keeps the index of the table that stopped, not the one after it, so the next call
            // enters MergeStep for that table again.
            state.cursor = index;
            return;
        }
    }
    state.cursor = -1;
    FinishTeamMerge(member);
}

void TTessarline::FinishTeamMerge(TTessarline& member) {
    std::vector<TDuplicatePair> imports;
    // The swap empties m_teamImports, so a later merge does not meet these pairs again.
    imports.swap(m_teamImports);
    RemapDuplicatedLinks(false);
    TTeamIdMap copyToMember, memberToCopy;
    for (const TDuplicatePair& pair : imports) {
        copyToMember.Add(pair.copy, pair.original);
        memberToCopy.Add(pair.original, pair.copy);
    }
    TTeamIdSet touched;
    for (TTable* table : m_tables) {
        if (!table) continue;
        for (const TObjectId& id : table->GetTouched())
            touched.Add(id);
        table->ClearTouched();
    }
    for (const TDuplicatePair& pair : imports) {
        TTessarlineObject* copy = FindObject(pair.copy);
        // Only copies still carrying the scratch mark are placed here; a copy that can no longer
        // be found is passed over.
        if (!copy || !copy->HasScratchMark()) continue;
        copy->PlaceInMergedOrder(member, copyToMember, memberToCopy, touched);
        copy->SetScratchMark(false);
    }
    TObjectId id;
    // The set is also handed to PlaceInMergedOrder inside the loop, so no position in it is kept
    // and the first id is asked for anew each round. Removing the id, even when no object has it,
    // is what lets the loop end.
    while (touched.First(id)) {
        if (TTessarlineObject* object = FindObject(id))
            object->PlaceInMergedOrder(member, copyToMember, memberToCopy, touched);
        touched.Remove(id);
    }
    m_merging = false;
    m_teamMergeOpen = false;
}
