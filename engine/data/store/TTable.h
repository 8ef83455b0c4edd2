// The objects of one class of game data (all characters, all scenes...): hands
// out 24-bit object ids, finds objects by id and by name, creates, removes and
// reorders them, and writes itself through a project-file writer. The data root
// creates one table per class and owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/store/TObjectId.h"
#include "data/store/TObjectIdIndex.h"
#include "data/store/TObjectPool.h"
#include "platform/wxString.h"

class TObjectVector;
class TProjectFileWriter;
struct TDuplicatePair;
struct TTeamMergeState;
class TTesObjRef;
class TTessarline;
class TTessarlineObject;
class TTypeGroup;
class TUtf8String;

// Everything a table holds, taken out whole while a load may still fail
// (TRootLoadGuard.h).
struct TTableContents {
    std::vector<TTessarlineObject*> objects; // id order, the table's reference each
    int32_t nextId = 0;
    int32_t baseline = -1;
};

class TTable {
public:
    TTable(TTessarline* root, int32_t classId, int32_t tableIndex, const wxString& className,
           int32_t rootSerial, TTypeGroup* group, int32_t activeLinkField, bool creationFlag);
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // Removes every object from the game data; next id 0, no baseline.
    void Clear();
    void ClearIfStorageClass1();
    bool IsStorageClass1() const;

    int32_t GetTableIndex() const { return m_tableIndex; }
    int32_t GetClassId() const { return m_classId; }
    const wxString& GetNameRef() const { return m_className; }
    TTypeGroup* GetSchema() const { return m_group.get(); }
    bool GetTypeGroup(int32_t& classId, TTypeGroup*& group) const;
    int32_t GetActiveLinkField() const { return m_activeLinkField; }
    int32_t GetObjectCount() const { return static_cast<int32_t>(m_objects.size() - m_holes); }
    bool GetObjectAt(int32_t position, TTessarlineObject*& out);
    int64_t GetMemorySize();

    // A new object with the next free id, under parent's field when given.
    // Null, with an error, only when every id of the table is taken.
    TTessarlineObject* CreateObject(TTessarlineObject* parent, int32_t parentField, bool applyDefaults,
                                    bool complete);
    // For the project readers: appended with the given id, the sort index and
    // stamp it was saved with; no handler, the next id untouched. Null, with
    // a log line, for an id outside 0 to 8,388,607 or one the table holds.
    TTessarlineObject* CreateObjectWithId(int32_t objectId, int32_t sortIndex, int32_t stamp);
    // The same with the next sort index and no stamp.
    TTessarlineObject* CreateObjectWithId(int32_t objectId) {
        return CreateObjectWithId(objectId, GetObjectCount(), -1);
    }
    // Room for count more objects, for a reader that knows how many follow.
    void ReserveObjects(size_t count) {
        m_objects.reserve(m_objects.size() + count);
        m_index.Reserve(count);
    }
    // Inserted at its place in id order; null when the id is taken.
    TTessarlineObject* InsertObjectWithId(const TObjectId& id, int32_t sortIndex);
    TTessarlineObject* DuplicateObject(TTessarlineObject* source, const TObjectId& parentId,
                                       int32_t parentField);
    TTessarlineObject* CreateActiveObject(const TObjectId& dataObject);

    TTessarlineObject* FindObject(const TObjectId& id) const { return FindObject(id.objectId); }
    TTessarlineObject* FindObject(int32_t objectId) const { return m_index.FindObject(objectId); }
    // Keeps *view a copy of the id index's view (see TObjectIdIndex::TView).
    void PublishIdIndex(TObjectIdIndex::TView* view) { m_index.Publish(view); }
    // Logs "Can't find object %ld in table %s" for a missing object unless quiet.
    bool GetObjectRef(const TObjectId& id, TTesObjRef& out, bool quiet) const;
    bool FindObjectByName(const wxString& name, TTesObjRef& out);
    bool FindNameIndexEntry(const TUtf8String& name, int32_t objectId, int64_t& position) const;
    void UpdateNameIndex(TTessarlineObject* object, int32_t hint);
    bool GetObjects(TObjectVector& out, bool sorted) const;
    TTessarlineObject* GetActiveObject(const TObjectId& dataObject) const;

    bool RemoveObject(TTessarlineObject* object, bool release);

    // Order among siblings: only sort indexes change.
    bool MoveUp(TTessarlineObject* object);
    bool MoveDown(TTessarlineObject* object);
    // Up to steps moves of MoveUp (up) or MoveDown with one sort of the
    // siblings, not one per step; the number of moves made.
    int32_t MoveSteps(TTessarlineObject* object, bool up, int32_t steps);
    bool MoveToFront(TTessarlineObject* object);
    bool MoveToBack(TTessarlineObject* object);

    int32_t GetNextId() const { return m_nextId; }
    // The id the next new object gets; the editor's undo of a creation puts
    // it back, so that the project saves as it was before.
    void SetNextId(int32_t nextId) { m_nextId = nextId & kIdMask; }
    // Inline: the readers raise it for every object they read.
    void RaiseNextId(int32_t objectId) {
        if (objectId >= m_nextId) m_nextId = (objectId + 1) & kIdMask;
    }
    int32_t GetBaseline() const { return m_baseline; }
    void SetBaseline(int32_t baseline) { m_baseline = baseline; }
    void SetLoadMarker(int32_t baseline) { m_baseline = baseline; }
    void MarkBaseline() { m_baseline = m_nextId - 1; }
    int32_t GetRootSerial() const { return m_rootSerial; }
    bool GetCreationFlag() const { return m_creationFlag; }

    bool WriteTo(TProjectFileWriter& writer);
    bool WriteXml(TProjectFileWriter& writer) { return WriteTo(writer); }

    void AllocOutOfLineFields();
    void FreeOutOfLineFields();

    void RecordObjectCount() { m_recordedCount = GetObjectCount(); }

    // Load transactions: the objects leave with the table's references and
    // are neither removed nor told; the table is left empty, as Clear leaves
    // it. RestoreContents removes what the table holds first.
    TTableContents TakeContents();
    void RestoreContents(TTableContents contents);
    // Puts replacement (same id) where current stands; the table's reference
    // goes with the place. False when current is not in the table.
    bool ReplaceObject(TTessarlineObject* current, TTessarlineObject* replacement);
    void LinkDuplicates(bool notify);

    // Team-file merge steps (TTableTeam.cpp). "Old" and "new" compare an id
    // with the named table's baseline, "changed" a stamp with the named
    // root's revision.
    void CollectNewObjects(TObjectVector& out) const;
    void CollectMissingObjects(const TTable& other, TObjectVector& out) const;
    void CollectChangedObjects(TObjectVector& out) const;
    int32_t CountBothChanged(const TTable& other) const;
    // Appends (member id, copy id) for each copy, in import order.
    void ImportNewObjects(const TTable& member, std::vector<TDuplicatePair>& imported);
    void MergeStep(const TTable& member, TTeamMergeState& state);
    // The objects the merge met, by id: they may be deleted between steps.
    const std::vector<TObjectId>& GetTouched() const { return m_touched; }
    void ClearTouched() { m_touched.clear(); }

private:
    // Ids handed out run to 24 bits; the top bit of the index's range
    // restarts the counter.
    static constexpr int32_t kIdMask = 0xFFFFFF;
    static constexpr int32_t kIdTopBit = 0x800000;
    // Up to this many ids per object, a comparison of two tables reads their
    // id indexes id by id rather than walking the objects.
    static constexpr size_t kScanDensity = 4;

    int32_t TakeNextId();
    void Append(TTessarlineObject* object);
    void InsertInOrder(TTessarlineObject* object);
    void Compact();
    // The position of the first object above the baseline: the objects lie
    // in id order, so the new ones end the array and are found without a
    // walk over the old ones.
    size_t FirstNewPosition() const;
    void AddPendingName(TTessarlineObject* object);
    void MergePendingNames();
    bool SiblingsOf(TTessarlineObject* object, TObjectVector& siblings, size_t& position) const;

    TObjectIdIndex m_index;
    TObjectPool m_pool; // the memory of the table's objects
    int32_t m_tableIndex;
    int32_t m_classId;
    wxString m_className;
    std::unique_ptr<TTypeGroup> m_group;
    // Id order; removals leave null holes that Compact closes, so removing
    // from the front is not quadratic.
    std::vector<TTessarlineObject*> m_objects;
    size_t m_holes = 0;
    std::vector<TTessarlineObject*> m_nameIndex;
    std::vector<TTessarlineObject*> m_pendingNames;
    bool m_nameIndexBuilt = false;
    std::vector<TObjectId> m_touched;
    int32_t m_activeLinkField;
    bool m_creationFlag;
    int32_t m_rootSerial;
    int32_t m_baseline = -1;
    int32_t m_recordedCount = -1;
    int32_t m_nextId = 0;
    TTessarline* m_root;
};
