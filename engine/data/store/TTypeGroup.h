// A table's field layout: the descriptors of the fields its objects carry and
// where each value lies in the object's inline or out-of-line block, for the
// data version being handled. Lookups by field id go through the data root's
// field directory, so they are one index and one comparison; the field
// accesses of objects read the group's own field plan instead.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/TMutex.h"
#include "platform/wxString.h"

class TTessarline;
class TTessarlineObject;
class TProjectFileWriter;
class TTypeGroup;

// One entry per field id in the data root: which type group owns the field and
// where it sits in that group's field list.
struct TFieldDirectoryEntry {
    int32_t owner = -1; // table index of the owning type group (-1: the game object's)
    int32_t position = 0;
    uint8_t declared = 0;
    // The type, whether the value lies out of line, and its offset in its block.
    int8_t type = -1;
    uint8_t outOfLine = 0;
    int32_t offset = -1;
    TTypeGroup* holder = nullptr; // the owner while declared
};

struct TFieldDirectory {
    std::vector<TFieldDirectoryEntry> entries;
};

// A type group's field plan: one word per field id below kPlannedFieldIds,
// kept in the group itself, so that a field access reads the object's group
// pointer and one word of it, and then the value. The word holds the offset
// in the inline block (24 bits) and a type byte: the value's type when it lies
// inline, kNotInline otherwise (out of line, absent or held by another group).
// Ids above the plan, which the schema does not use, take the directory's way.
namespace fieldplan {
constexpr int32_t kPlannedFieldIds = 1024;
constexpr uint32_t kNotInline = 0xFF;
} // namespace fieldplan

// The field pair of value objects: writing one also sets the other.
constexpr int32_t kValueIntFieldId = 328;
constexpr int32_t kValueFloatFieldId = 805;

// Storage classes of tables and fields.
enum TStorageClass : int32_t { kStorageProject = 0, kStorageSavegame = 1, kStorageBoth = 2 };

// True when a storage class belongs to the mode (savegame or project).
inline bool StorageClassMatches(int32_t storageClass, bool savegame) {
    return storageClass == kStorageBoth || (storageClass == kStorageSavegame) == savegame;
}

// Half-open version range: from -1 admits every version, to -1 is open.
inline bool IsVersionInRange(int32_t version, int32_t from, int32_t to) {
    return version >= from && (to == -1 || version < to);
}

class TFieldDef {
public:
    int32_t fieldId = -1;
    int32_t linkTable = -2; // table of objects created for a link list; -2 none
    int32_t type = -1;
    int32_t projectFrom = -1;
    int32_t projectTo = -1;
    int32_t savegameFrom = -1;
    int32_t savegameTo = -1;
    int32_t storageClass = kStorageProject;
    int32_t offset = -1; // set by TTypeGroup::AddField
    uint8_t outOfLine = 0;
    uint8_t present = 0;

    void Init(int32_t id, int32_t fieldType, int32_t from, int32_t to);
    void InitRange(int32_t id, int32_t fieldType, int32_t table, int32_t from, int32_t to);
    // The name the file formats' schema code uses for InitRange.
    void InitLink(int32_t id, int32_t fieldType, int32_t table, int32_t from, int32_t to) {
        InitRange(id, fieldType, table, from, to);
    }
    void Set(int32_t id, int32_t fieldType, int32_t storage, int32_t from, int32_t to, int32_t saveFrom,
             int32_t saveTo, int32_t table);

    int32_t GetFieldId() const { return fieldId; }
    int32_t GetLinkTable() const { return linkTable; }
    int32_t GetIndex() const { return linkTable; }
    int32_t GetType() const { return type; }
    int32_t GetProjectFrom() const { return projectFrom; }
    int32_t GetProjectTo() const { return projectTo; }
    int32_t GetSavegameFrom() const { return savegameFrom; }
    int32_t GetSavegameTo() const { return savegameTo; }
    int32_t GetKind() const { return storageClass; }
    int32_t GetOffset() const { return offset; }
    bool IsOutOfLine() const { return outOfLine != 0; }
    bool IsPresent() const { return present != 0; }
    bool MatchesMode(bool savegame) const { return StorageClassMatches(storageClass, savegame); }
};

class TTypeGroup {
public:
    using ObjectHandler = void (*)(TTessarlineObject* object);
    using TextHandler = wxString (*)(TTessarlineObject* object);

    TTypeGroup(TTessarline* root, int32_t xmlNameId, int32_t tableIndex, int32_t storageClass,
               int32_t projectFrom, int32_t projectTo, int32_t savegameFrom, int32_t savegameTo);
    TTypeGroup(TTessarline* root, int32_t xmlNameId, int32_t tableIndex, int32_t projectFrom,
               int32_t projectTo);
    // Gives its fields back to the root's directory.
    ~TTypeGroup();
    TTypeGroup(const TTypeGroup&) = delete;
    TTypeGroup& operator=(const TTypeGroup&) = delete;

    // Forgets the layout; the following AddField calls build the one of
    // schemaVersion for a root whose own data version is dataVersion.
    void Reset(int32_t schemaVersion, int32_t dataVersion);
    // Keeps a copy when the field exists in either version: inline when the
    // root's data version has it, out of line when only schemaVersion does.
    void AddField(const TFieldDef& def);

    // The descriptor; a shared placeholder of type -1 and the warning
    // "Tried to access invalid field. ..." when the table lacks the field.
    const TFieldDef* FindField(int32_t fieldId) const {
        const TFieldDef* def = HasField(fieldId);
        return def ? def : MissingField(fieldId);
    }
    // The same for an access through one of the group's objects: a field the
    // table lacks, read every frame, is reported once for that object.
    const TFieldDef* FindField(int32_t fieldId, int32_t objectId) const {
        const TFieldDef* def = HasField(fieldId);
        return def ? def : MissingFieldOf(fieldId, objectId);
    }
    // The warning for the object's first access to a field the table lacks;
    // true when this access was the first.
    bool ReportMissingField(int32_t fieldId, int32_t objectId) const;
    // The descriptor, or null without a message.
    const TFieldDef* HasField(int32_t fieldId) const {
        const TFieldDirectoryEntry* e = FindEntry(fieldId);
        return e ? &m_fields[e->position] : nullptr;
    }
    // The directory entry of a field of this group (type and place), or null.
    const TFieldDirectoryEntry* FindEntry(int32_t fieldId) const {
        if (static_cast<uint32_t>(fieldId) >= m_entryCount) return nullptr;
        const TFieldDirectoryEntry* e = m_entries + fieldId;
        return e->holder == this ? e : nullptr;
    }
    // The offset of a field of this group whose value of the type lies in the
    // inline block, or -1.
    int32_t InlineOffset(int32_t fieldId, int32_t type) const {
        if (static_cast<uint32_t>(fieldId) >= static_cast<uint32_t>(fieldplan::kPlannedFieldIds)) return -1;
        uint32_t word = m_plan[fieldId];
        if (static_cast<uint8_t>(word) != static_cast<uint32_t>(type)) return -1;
        return static_cast<int32_t>(word >> 8);
    }
    // The directory gives a field to another group, or takes every field
    // back before a declaration: the plan forgets it.
    void Unplan(int32_t fieldId) {
        if (static_cast<uint32_t>(fieldId) < static_cast<uint32_t>(fieldplan::kPlannedFieldIds))
            m_plan[fieldId] = fieldplan::kNotInline;
    }
    int32_t GetFieldType(int32_t fieldId, bool warn) const;
    int32_t GetFieldLinkTable(int32_t fieldId) const;

    // Refills the scratch list with the fields a writer or loader handles.
    void CollectFields(bool savegame, bool linksOnly, bool inlineOnly);
    const std::vector<const TFieldDef*>& GetFieldListAddr() const { return m_collected; }
    // Every declared field, in declaration order.
    const std::vector<TFieldDef>& GetFields() const { return m_fields; }
    // Initial values of a new object's inline block: a byte image holding the
    // values that are plain bytes (zero elsewhere), to copy whole, and the
    // inline fields whose values must be constructed in place after the copy.
    const char* GetDefaultInlineImage() const { return m_defaultImage.data(); }
    struct InlineSlot {
        int32_t offset;
        uint32_t type;
    };
    const std::vector<InlineSlot>& GetConstructedInlineSlots() const { return m_constructed; }

    bool IsInStorageClass(bool savegame) const { return StorageClassMatches(m_storageClass, savegame); }
    bool IsIncludedInFile(const TProjectFileWriter& file) const;
    bool IsStoredIn(const TProjectFileWriter& file) const { return IsIncludedInFile(file); }

    int32_t GetXmlNameId() const { return m_xmlNameId; }
    int32_t GetObjectXmlId() const { return m_xmlNameId; }
    int32_t GetTableIndex() const { return m_tableIndex; }
    int32_t GetStorageClass() const { return m_storageClass; }
    int32_t GetInlineBlockSize() const { return m_inlineSize; }
    int32_t GetOutOfLineBlockSize() const { return m_outOfLineSize; }
    int32_t GetSchemaVersion() const { return m_schemaVersion; }
    int32_t GetDataVersion() const { return m_dataVersion; }
    int32_t GetProjectFrom() const { return m_projectFrom; }
    int32_t GetProjectTo() const { return m_projectTo; }
    int32_t GetSavegameFrom() const { return m_savegameFrom; }
    int32_t GetSavegameTo() const { return m_savegameTo; }
    TTessarline* GetRoot() const { return m_root; }
    // Sets the root's modified flag (a flag of its own for a group without a
    // root); the objects' inline setters use it.
    void MarkRootModified() const { *m_rootModified = true; }
    // Makes root the group's (and its objects') root and takes its field
    // directory and modified flag. The root calls it once its own members
    // exist: a group may be made before its root is constructed (the game
    // type group is a constructor argument).
    void BindRoot(TTessarline* root);

    void SetDefaultsHandler(ObjectHandler handler) { m_defaultsHandler = handler; }
    void SetCompletedHandler(ObjectHandler handler) { m_completedHandler = handler; }
    void SetTextHandler(TextHandler handler) { m_textHandler = handler; }
    void CallDefaultsHandler(TTessarlineObject* object) const;
    // Inline: the project loaders call it for every object they read.
    void CallCompletedHandler(TTessarlineObject* object) const {
        if (m_completedHandler) m_completedHandler(object);
    }
    // Replaces text with the handler's result; false (text kept) without one.
    bool CallTextHandler(TTessarlineObject* object, wxString& text) const;

private:
    void BindDirectory();
    void ReleaseDirectoryEntries();
    void Plan(const TFieldDef& placed);
    void AddToDefaultImage(const TFieldDef& placed);
    const TFieldDef* MissingField(int32_t fieldId) const;
    const TFieldDef* MissingFieldOf(int32_t fieldId, int32_t objectId) const;

    std::array<uint32_t, fieldplan::kPlannedFieldIds> m_plan;
    std::vector<TFieldDef> m_fields;
    std::vector<const TFieldDef*> m_collected;
    std::vector<char> m_defaultImage; // m_inlineSize bytes
    std::vector<InlineSlot> m_constructed;
    int32_t m_inlineSize = 0;
    int32_t m_outOfLineSize = 0;
    int32_t m_schemaVersion = 0;
    int32_t m_dataVersion = 0;
    int32_t m_tableIndex;
    int32_t m_storageClass;
    int32_t m_xmlNameId;
    int32_t m_projectFrom, m_projectTo;
    int32_t m_savegameFrom, m_savegameTo;
    ObjectHandler m_defaultsHandler = nullptr;
    ObjectHandler m_completedHandler = nullptr;
    TextHandler m_textHandler = nullptr;
    TTessarline* m_root;
    TFieldDirectory* m_directory; // the root's; null for a group without a root
    // The directory as last seen, for the lookups of the slow way.
    const TFieldDirectoryEntry* m_entries = nullptr;
    uint32_t m_entryCount = 0;
    bool* m_rootModified = &m_ownModified;
    mutable bool m_ownModified = false;
    // The (object id, field) pairs whose missing field was reported; the
    // sound thread reads objects too.
    mutable TMutex m_missingLock;
    mutable std::set<std::pair<int32_t, int32_t>> m_missingReported;
};
