// The data root: owns the tables of one data set, the game object, the shared
// empty and any objects, the table-name registries, the back-reference index
// and the working lists of loading and duplication. Several roots live at once
// (the game, clipboards, roots a file is loaded into for comparison); each
// subclass declares its schema.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/store/TObjectId.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTypeGroup.h"
#include "platform/wxString.h"

class TSignalSlot;
class TProgressReceiver;
class TProjectFileWriter;
struct TTeamMergeState;

// A referring link field of source points at target.
struct TBackRef {
    TObjectId source;
    TObjectId target;
    int32_t fieldId = -1;
};

struct TPendingParent {
    TObjectId parent;
    TObjectId child;
    int32_t fieldId = -1;
};

struct TDuplicatePair {
    TObjectId original;
    TObjectId copy;
};

struct TTableNames {
    std::string className; // "eCharacters"
    std::string singularName;
    std::string pluralName;
};

class TTessarline {
public:
    static constexpr int32_t kTableCount = 44;
    enum : int32_t { kMoveUp = 0, kMoveDown = 1, kMoveToFront = 2, kMoveToBack = 3 };

    // Owns gameGroup from now on.
    TTessarline(TTypeGroup* gameGroup, int32_t dataVersion);
    virtual ~TTessarline();
    TTessarline(const TTessarline&) = delete;
    TTessarline& operator=(const TTessarline&) = delete;

    // Declares the field layout of a data version (nothing when declared).
    virtual void DeclareSchema(int32_t version) = 0;
    // Brings objects into a consistent form before saving; false gives up.
    virtual bool PrepareSave() { return true; }

    // Whole-root load and save. The project formats live above the store and
    // install themselves at start-up (ProjectFormatHooks.h); until then each
    // of these fails with a log line. kind 1 loads a savegame, anything else a
    // project; mode 0 is the first pass, 1 the second, 2 a single pass.
    bool LoadProject(const wxString& path, const wxString& password, int32_t kind, int32_t mode,
                     int32_t* versionOut, TSignalSlot* listener, TProgressReceiver* progress);
    // Binary for "keb" and "kxx", XML otherwise, always through a temporary
    // file with the previous file kept as ".bak".
    bool Save(const wxString& path, TProgressReceiver* progress);
    bool WriteSavegameData(TProjectFileWriter& writer);
    wxString SaveToXmlString();
    // Reads clipboard text into this (clipboard) root through the installed
    // XML format. An empty text gives false without a log line.
    bool PasteFromText(const wxString& text);

    // Schema declaration support: the field directory (allocated when there
    // is none, every entry's declared flag cleared) and the declared version.
    TFieldDirectory& GetFieldDirectory() { return m_fieldDirectory; }
    void PrepareFieldDirectory(int32_t size);
    int32_t GetDeclaredSchemaVersion() const { return m_declaredVersion; }
    void SetDeclaredSchemaVersion(int32_t version) { m_declaredVersion = version; }
    int32_t GetDataVersion() const { return m_dataVersion; }
    int32_t GetSerial() const { return m_serial; }

    // Registration.
    void ReserveTables(int32_t count);
    bool AddTable(int32_t classId, int32_t tableIndex, const wxString& className,
                  const wxString& singularName, const wxString& pluralName, TTypeGroup* group,
                  int32_t activeLinkField, bool creationFlag);
    int32_t GetTableIndexByClassName(const wxString& name, bool warn) const;
    int32_t GetTableIndexByPluralName(const wxString& name, bool warn) const;
    int32_t GetTableIndexBySingularName(const wxString& name, bool warn) const;
    int32_t GetTableByClassId(int32_t classId, bool warn) const;
    std::string GetClassNameE(int32_t tableIndex, bool warn) const;
    std::string GetSingularName(int32_t tableIndex, bool warn) const;
    std::string GetPluralName(int32_t tableIndex, bool warn) const;
    wxString GetTableNameWx(int32_t tableIndex) const;
    bool GetTable(int32_t tableIndex, TTable*& table) const;
    TTable* GetTable(int32_t tableIndex) const;
    const std::vector<TTable*>& GetTablesInOrder() const { return m_tablesInOrder; }
    // -1: the game object's type group; 0 to 43: the table's; otherwise a
    // shared, field-less dummy that belongs to no root.
    TTypeGroup* GetTableSchema(int32_t tableIndex) const;
    // Null, after "catastrophic error TTessarline::GetTypeGroup", without a table.
    TTypeGroup* GetTypeGroup(int32_t tableIndex, int32_t& classId) const;
    TTypeGroup* GetGameTypeGroup() const { return m_gameGroup.get(); }

    // Objects.
    TTesObjRef GetGameObject() const { return TTesObjRef(m_gameObject); }
    TTesObjRef GetEmptyObject() const { return TTesObjRef(m_emptyObject); }
    TTesObjRef GetAnyObject() const { return TTesObjRef(m_anyObject); }
    TTessarlineObject* GetGameObjectPtr() const { return m_gameObject; }
    TTessarlineObject* GetAnyObjectPtr() const { return m_anyObject; }
    TTessarlineObject* FindObject(const TObjectId& id) const {
        if (static_cast<uint32_t>(id.tableIndex) < static_cast<uint32_t>(kTableCount))
            return m_indexViews[id.tableIndex].FindObject(id.objectId);
        return FindObjectOutsideSlots(id);
    }
    bool LookupObject(const TObjectId& id, TTesObjRef& out, bool report) const;
    bool FindObjectById(const TObjectId& id, TTesObjRef& out, bool report) const {
        return LookupObject(id, out, report);
    }
    TTesObjRef CreateObject(int32_t tableIndex, const TTesObjRef& parent, int32_t parentField, bool complete);
    TTesObjRef CreateActiveObject(int32_t tableIndex, const TTesObjRef& dataObject);
    TTesObjRef GetActiveObject(int32_t tableIndex, const TObjectId& dataObject) const;
    bool GetObjects(int32_t tableIndex, TObjectVector& out, bool sorted) const;
    bool FindObjectByName(TTesObjRef& out, int32_t tableIndex, const wxString& name) const;
    int32_t GetObjectCount(int32_t tableIndex) const;
    int64_t GetTableMemorySize(int32_t tableIndex) const;
    void ClearTable(int32_t tableIndex);
    bool RemoveObject(const TTesObjRef& object);
    bool MoveObject(const TTesObjRef& object, int32_t direction);
    // Up to steps moves up or down (kMoveUp, kMoveDown) in one pass over
    // the siblings; the number of moves made.
    int32_t MoveObjectSteps(const TTesObjRef& object, int32_t direction, int32_t steps);
    // Carries an object with its id from another root (clipboard).
    TTesObjRef CloneObjectWithId(const TTesObjRef& source, bool link);
    TTesObjRef CopyObjectInto(const TTesObjRef& source, const TTesObjRef& newParent, int32_t parentField);
    TTessarlineObject* CopyObjectTree(TTessarlineObject* source, TTessarlineObject* newParent,
                                      int32_t parentField, bool keepSortIndex);
    void FreeOutOfLineData();
    void AllocOutOfLineData();

    // Deletion: through the parent's owning link when there is one, owned
    // objects included. Refused while the root empties itself.
    bool DeleteObject(TTessarlineObject* object, bool notify, bool release);
    bool DeleteObjectTree(TTessarlineObject* object, bool release);
    bool DeleteLinkTarget(const TLink& link);

    // Back-references of referring links: one entry per link, so a list that
    // names a target twice holds two equal entries and removing one link
    // removes one of them.
    void UpdateBackReferences(const TObjectId& source, const TObjectId& target, int32_t fieldId, bool sorted);
    bool RemoveBackReference(const TObjectId& source, const TObjectId& target, int32_t fieldId);
    void FindReferencesTo(const TObjectId& target, std::vector<TBackRef>& out) const;
    void SortBackReferences();
    const std::vector<TBackRef>& GetBackReferences() const { return m_backRefs; }

    // Loading support.
    void AddPendingParent(const TObjectId& parent, const TObjectId& child, int32_t fieldId);
    void ApplyPendingParents();
    static void SetLoadingFlag(bool on);
    static bool GetLoadingFlag();
    static int32_t GetLiveRootCount();

    // Duplication of a group of objects.
    void RefreshTables();
    TTesObjRef DuplicateObject(const TTesObjRef& source, const TObjectId& newParent, int32_t parentField);
    TTessarlineObject* DuplicateRawObject(TTessarlineObject* source, const TObjectId& newParent,
                                          int32_t parentField);
    TObjectId FindDuplicate(const TObjectId& original) const;
    void RemapDuplicatedLinks(bool link);

    // How often a link of the table's objects changed (set, cleared, moved,
    // removed, copied in): a cache of what such objects' links decide (the
    // check of action parts' links) tells from it that it may be stale.
    uint32_t LinkChanges(int32_t tableIndex) const {
        return static_cast<uint32_t>(tableIndex) < static_cast<uint32_t>(kTableCount) ? m_linkChanges[tableIndex] : 0;
    }
    void NoteLinkChange(int32_t tableIndex) {
        if (static_cast<uint32_t>(tableIndex) < static_cast<uint32_t>(kTableCount)) ++m_linkChanges[tableIndex];
    }

    // Flags, names and team revision.
    void SetModified(bool on) { m_modified = on; }
    // The flag itself, which type groups keep for the objects' inline setters.
    bool& ModifiedFlag() { return m_modified; }
    bool IsModified() const { return m_modified; }
    bool IsClearing() const { return m_clearing; }
    bool IsDestroying() const { return m_destroying; }
    bool IsMerging() const { return m_merging; }
    void SetMerging(bool on) { m_merging = on; }
    bool HasFileName() const { return m_fileName.HasText(); }
    const wxString& GetFileNameRef() const { return m_fileName; }
    void SetFileName(const wxString& name) { m_fileName = name; }
    const wxString& GetProjectPath() const { return m_projectPath; }
    void SetProjectPath(const wxString& path) { m_projectPath = path; }
    int32_t GetProjectType() const { return m_projectType; }
    void SetProjectType(int32_t type) { m_projectType = type; }
    int32_t GetRevision() const { return m_revision; }
    void SetRevision(int32_t revision) { m_revision = revision; }

    // Team files (TeamMerge.cpp). Project type -1 ordinary, 0 team main
    // project, 1 team file. "New" objects have an id above their table's
    // baseline, "changed" ones a stamp at least the compared root's revision.
    bool IsTeamMainProject() const { return m_projectType == 0; }
    bool IsTeamMemberProject() const { return m_projectType == 1; }
    void NextRevision();
    // False, changing nothing, on a team file.
    bool MarkTeamMain();
    void MarkTeamMember();
    void CollectNewObjects(TObjectVector& out) const;
    // The objects of other that this root's team file had and no longer has.
    void CollectDeletedObjects(const TTessarline& other, TObjectVector& out) const;
    void CollectChangedObjects(TObjectVector& out) const;
    int32_t CountConflicts(const TTessarline& other) const;
    // Copies the member's new objects into this root; their links and places
    // are settled by FinishTeamMerge.
    void ImportNewObjects(TTessarline& member);
    // One step: returns with the state's cursor at -1 when the merge is done,
    // otherwise stopped at the conflict the state names.
    void MergeChangedObjects(TTessarline& member, TTeamMergeState& state);
    void FinishTeamMerge(TTessarline& member);
    // From the import or the first merge step until FinishTeamMerge: the
    // root holds half-merged data and is not saved.
    bool IsTeamMergeOpen() const { return m_teamMergeOpen; }

    // Creates or resets the game object and empties every table.
    bool ClearData();
    bool ResetGameObject() { return ClearData(); }
    bool ClearAllObjects() { return ClearData(); }

private:
    // Takes the root's contents aside while a load may fail, and puts them back.
    friend class TRootLoadGuard;
    using NameMap = std::unordered_map<std::string, int32_t>;

    bool ValidIndex(int32_t tableIndex) const {
        return tableIndex >= 0 && static_cast<size_t>(tableIndex) < m_tables.size();
    }
    // The game object, or an object of a table past the slots.
    TTessarlineObject* FindObjectOutsideSlots(const TObjectId& id) const;
    TTable* TableAt(int32_t tableIndex) const {
        if (static_cast<uint32_t>(tableIndex) < static_cast<uint32_t>(kTableCount))
            return m_tableSlots[tableIndex];
        return ValidIndex(tableIndex) ? m_tables[tableIndex] : nullptr;
    }
    int32_t LookupName(const NameMap& map, const wxString& name, bool warn, const wchar_t* kind) const;
    const TTableNames* NamesAt(int32_t tableIndex, bool warn) const;
    void ResetGameFields();
    void EmptyTables();

    TFieldDirectory m_fieldDirectory;
    int32_t m_serial;
    int32_t m_dataVersion;
    int32_t m_declaredVersion = 0;
    int32_t m_projectType = -1;
    int32_t m_revision = -1;
    wxString m_projectPath;
    std::vector<TPendingParent> m_pendingParents;
    std::vector<TBackRef> m_backRefs;
    int64_t m_sortedPrefix = -1;                      // -1: the whole index is in order
    mutable std::vector<TDuplicatePair> m_duplicates; // searched sorted
    mutable bool m_duplicatesSorted = true;
    bool m_merging = false;
    bool m_teamMergeOpen = false;
    std::vector<TDuplicatePair> m_teamImports; // member id, copy id; in import order
    wxString m_fileName;
    bool m_modified = false;
    bool m_clearing = false;
    bool m_destroying = false;
    std::vector<TTable*> m_tables; // owned, by table index
    // The first kTableCount of them again, for the lookups by id: a fixed
    // array needs no bound read from memory.
    std::array<TTable*, kTableCount> m_tableSlots{};
    // What their id indexes publish, for the lookups by id: two loads fewer
    // than through the table and its index, and an empty view for a table
    // not added, so that a lookup tests neither the table nor the game
    // object's index -1 on its way.
    std::array<TObjectIdIndex::TView, kTableCount> m_indexViews{};
    std::array<uint32_t, kTableCount> m_linkChanges{};
    std::vector<TTable*> m_tablesInOrder;
    TTessarlineObject* m_gameObject = nullptr; // one reference each
    std::unique_ptr<TTypeGroup> m_gameGroup;
    TTessarlineObject* m_emptyObject = nullptr;
    TTessarlineObject* m_anyObject = nullptr;
    NameMap m_classNames;
    NameMap m_singularNames;
    NameMap m_pluralNames;
    std::vector<std::unique_ptr<TTableNames>> m_tableNames;
    std::unique_ptr<TTypeGroup> m_rootGroup;
};

// Sort order of siblings; false when either pointer is null.
bool CompareObjectsBySortIndex(const TTessarlineObject* a, const TTessarlineObject* b);
