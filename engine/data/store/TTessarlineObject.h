// One record of game data: a fixed header (identity, parent, order, name,
// reference count, flags, listeners) followed in the same allocation by the
// inline field block laid out by its table's type group. Fields are addressed
// by field id. A removed object is empty (object id -1): it reads empty values
// and refuses writes while handles still hold it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TObjectId.h"
#include "data/store/TObjectPool.h"
#include "data/store/TSetMode.h"
#include "data/store/TTypeGroup.h"

class TEventHandlerInterface;
class TObjectVector;
class TProjectFileWriter;
class TTeamIdMap;
class TTeamIdSet;
struct TTeamMergeState;
class TTessarline;
class wxString;

class TTessarlineObject {
public:
    // The table index of the type group of removed objects.
    static constexpr int32_t kDetachedTable = -3;
    // Flag bits; kListened: the object has listeners.
    enum : uint8_t { kChanged = 1, kMarked = 2, kScratch = 4, kAnyObject = 8, kListened = 16 };

    // Life. Create gives a reference count of 1 (the table's).
    // The object belongs to the group's root; its memory comes from the pool
    // when one is given (and the object fits its blocks). Inline (below): a
    // load makes one object after another.
    static TTessarlineObject* Create(int32_t objectId, int32_t sortIndex, int32_t tableIndex,
                                     TTypeGroup* group, TObjectPool* pool = nullptr, int32_t stamp = -1);
    static TTessarlineObject* CreateEmpty(bool anyObject, TTypeGroup* group);
    TTessarlineObject(const TTessarlineObject&) = delete;
    TTessarlineObject& operator=(const TTessarlineObject&) = delete;

    void AllocOutOfLineFields();
    void FreeOutOfLineFields();
    void InitHeader(int32_t objectId, int32_t sortIndex, int32_t stamp, const TUtf8String& name);
    // Clears the name and resets every collected field; listeners are dropped
    // without being called.
    void ResetFields();
    TTessarlineObject* AddRef() {
        m_refCount.fetch_add(1, std::memory_order_relaxed);
        return this;
    }
    void Release();
    // Removes the back-reference entries of the object's own referring links;
    // for an object that leaves its table, where they could no longer be
    // resolved (and a later object with its id would inherit them).
    void DropOwnBackReferences();
    // Takes the object out of the game data (with detach: through the root,
    // owned objects included), drops the links others hold to it, empties it
    // and drops one reference.
    void Remove(bool detach, bool notify);

    // Identity and header.
    const TObjectId& GetRef() const { return m_id; }
    int32_t GetObjectId() const { return m_id.objectId; }
    int32_t GetTableIndex() const { return m_id.tableIndex; }
    bool IsEmpty() const { return m_id.objectId == -1; }
    bool IsAnyObject() const { return (m_flags & kAnyObject) != 0; }
    bool Equals(const TTessarlineObject* other) const;
    // Through the type group; null once the object is removed.
    TTessarline* GetRoot() const { return m_typeGroup->GetRoot(); }
    TTessarlineObject* GetParent() const;
    int32_t GetParentField() const { return m_parentField; }
    void SetParent(TTessarlineObject* parent, int32_t fieldId, bool notify);
    void SetParentRef(const TObjectId& parent) { m_parent = parent; }
    const TObjectId& GetParentRef() const { return m_parent; }
    void SetParentField(int32_t fieldId) { m_parentField = static_cast<int16_t>(fieldId); }
    int32_t GetSortIndex() const { return m_sortIndex; }
    void SetSortIndex(int32_t sortIndex) { m_sortIndex = sortIndex; }
    // 24 bits, sign-extended (all bits set reads -1).
    int32_t GetStamp() const {
        uint32_t stamp = static_cast<uint32_t>(m_stampHigh) << 16 | m_stampLow;
        return static_cast<int32_t>(stamp << 8) >> 8;
    }
    void SetStamp(int32_t stamp);
    void Touch();
    bool IsChanged() const { return (m_flags & kChanged) != 0; }
    void MarkChanged() { m_flags |= kChanged; }
    bool IsMarked() const { return (m_flags & kMarked) != 0; }
    void SetMarked(bool on) { SetFlag(kMarked, on); }
    bool HasScratchMark() const { return (m_flags & kScratch) != 0; }
    void SetScratchMark(bool on) { SetFlag(kScratch, on); }
    int32_t GetScriptRef() const { return m_extras ? m_extras->scriptRef : 0; }
    void SetScriptRef(int32_t ref) {
        if (ref != 0 || m_extras) GetExtras().scriptRef = ref;
    }
    void* GetUserData() const { return m_extras ? m_extras->userData : nullptr; }
    void SetUserData(void* wrapper) { GetExtras().userData = wrapper; }
    // Null once the object is removed.
    TTypeGroup* GetSchema() const { return IsDetached() ? nullptr : m_typeGroup; }
    TTypeGroup* GetSchemaPtr() const { return GetSchema(); }
    TTypeGroup* GetSchemaField() const { return GetSchema(); }
    int64_t GetMemorySize() const;
    int64_t SumOverLinkedObjects(int32_t fieldId);

    // Names.
    const TUtf8String& GetName() const { return m_name; }
    TUtf8String* GetNameAddr() { return &m_name; }
    // Renames and keeps the table's name index in step; false when unchanged.
    bool SetName(const TUtf8String& name);
    wxString GetNamePath(int32_t depth) const;
    wxString GetDisplayName();

    // Field access. GetValue gives the slot of a field of the expected type,
    // or null after a warning (callers then work on the type's fallback).
    void* GetFieldAddress(const TFieldDef* def) {
        if (def->offset < 0) return nullptr;
        if (!def->outOfLine) return InlineBlock() + def->offset;
        return m_extras && m_extras->outOfLine ? m_extras->outOfLine + def->offset : nullptr;
    }
    // The start of the inline block, where a field of offset o (not out of
    // line) has its value at o: for readers that place many values at once.
    char* GetInlineBlock() { return InlineBlock(); }
    void* GetValue(int32_t fieldId, int32_t type) {
        int32_t offset = m_typeGroup->InlineOffset(fieldId, type);
        return offset >= 0 ? InlineBlock() + offset : GetValueSlow(fieldId, type);
    }
    int32_t GetFieldType(int32_t fieldId) const;
    int32_t GetFieldLinkTable(int32_t fieldId) const;

    // Typed getters; an empty object gives -1, 0.0, false, empty values.
    bool GetBool(int32_t fieldId) { return GetScalar<bool>(fieldId, kTypeBool, false); }
    int32_t GetInt(int32_t fieldId) { return GetScalar<int32_t>(fieldId, kTypeInt, -1); }
    float GetFloat(int32_t fieldId) { return GetScalar<float>(fieldId, kTypeFloat, 0.0f); }
    const TUtf8String& GetString(int32_t fieldId);
    wxString GetStringWx(int32_t fieldId);
    wxString GetPathWx(int32_t fieldId);
    const wxPoint& GetPoint(int32_t fieldId);
    const TRect& GetRect(int32_t fieldId);
    const TSprite& GetSprite(int32_t fieldId);
    // The linked object (no reference added): the any-object for an any-link,
    // null for an empty or dangling link.
    TTessarlineObject* GetLink(int32_t fieldId);
    const TLink& GetLinkRef(int32_t fieldId);

    // List getters copy into the caller's vector and give the count; the Ref
    // forms point at the stored list. An empty object leaves the output alone.
    int32_t GetRects(int32_t fieldId, TRectList& out);
    int32_t GetSprites(int32_t fieldId, TSpriteList& out);
    int32_t GetSpritesRef(int32_t fieldId, const TSpriteList*& out);
    int32_t GetPoints(int32_t fieldId, TPointList& out);
    int32_t GetStrings(int32_t fieldId, TStringList& out);
    int32_t GetStringsRef(int32_t fieldId, const TStringList*& out);
    int32_t GetInts(int32_t fieldId, TIntList& out);
    int32_t GetPaths(int32_t fieldId, TStringList& out);
    int32_t GetPathsRef(int32_t fieldId, const TStringList*& out);
    int32_t GetFloats(int32_t fieldId, TFloatList& out);
    int32_t GetRecordList(int32_t fieldId, TRecordList& out);
    int32_t GetRecordListRef(int32_t fieldId, const TRecordList*& out);
    int32_t GetBools(int32_t fieldId, TBoolList& out);
    bool IsPointListEmpty(int32_t fieldId);

    // Setters: false on an empty object or a field missing or of another type;
    // every accepted call marks the data root modified.
    bool SetBool(int32_t fieldId, bool value, TSetMode mode) {
        return SetInline(fieldId, kTypeBool, value, mode) || SetScalar(fieldId, kTypeBool, value, mode);
    }
    bool SetInt(int32_t fieldId, int32_t value, TSetMode mode) {
        return SetInline(fieldId, kTypeInt, value, mode) || SetScalar(fieldId, kTypeInt, value, mode);
    }
    bool SetFloat(int32_t fieldId, float value, TSetMode mode) {
        return SetInline(fieldId, kTypeFloat, value, mode) || SetScalar(fieldId, kTypeFloat, value, mode);
    }
    bool SetStringUtf8(int32_t fieldId, const TUtf8String& value, TSetMode mode);
    bool SetStringUtf8Ref(int32_t fieldId, const TUtf8String& value, TSetMode mode);
    bool SetStringWx(int32_t fieldId, const wxString& value, TSetMode mode);
    bool SetPoint(int32_t fieldId, const wxPoint& value, TSetMode mode);
    bool SetRect(int32_t fieldId, const TRect& value, TSetMode mode);
    bool SetSprite(int32_t fieldId, const TSprite& value, TSetMode mode);
    bool SetRects(int32_t fieldId, const TRectList& value, TSetMode mode);
    bool SetSprites(int32_t fieldId, const TSpriteList& value, TSetMode mode);
    bool SetPoints(int32_t fieldId, const TPointList& value, TSetMode mode);
    bool SetStrings(int32_t fieldId, const TStringList& value, TSetMode mode);
    bool SetInts(int32_t fieldId, const TIntList& value, TSetMode mode);
    bool SetPaths(int32_t fieldId, const TStringList& value, TSetMode mode);
    bool SetFloats(int32_t fieldId, const TFloatList& value, TSetMode mode);
    bool SetRecordList(int32_t fieldId, const TRecordList& value, TSetMode mode);
    bool SetBools(int32_t fieldId, const TBoolList& value, TSetMode mode);
    // Replaces a link-list field; a null element becomes an empty entry.
    bool SetLinks(int32_t fieldId, const std::vector<TTessarlineObject*>& objects, bool notify);

    // Listeners. Adding one again moves it to the end.
    void AddListener(TEventHandlerInterface* listener, bool script);
    void RemoveListener(TEventHandlerInterface* listener);
    // Calls the listeners registered when the call begins; link is the
    // changed link's target, or the empty record.
    void NotifyChanged(int32_t fieldId, const TObjectId& link) {
        if (m_flags & kListened) NotifyListeners(fieldId, link);
    }
    void NotifyChanged(int32_t fieldId) {
        if (m_flags & kListened) NotifyListeners(fieldId, TObjectId());
    }

    void CopyFieldsFrom(TTessarlineObject* other, bool takeName, const std::vector<int32_t>* filter);
    // Exchanges everything but identity with an object of the same type group
    // and layout: name, parent, order, stamp and every value (the out-of-line
    // block too), and the listeners when asked. Ids, references, script ties
    // and the back-reference index stay. A failed load puts objects back with it.
    void ExchangeContents(TTessarlineObject& other, bool withListeners);

    // Link fields: the link record, the root's back-reference index and the
    // lifetime of owned children are kept in step.
    bool SetLinkField(int32_t fieldId, const TObjectId& target, bool owning, bool notify);
    bool SetLinkFieldEx(int32_t fieldId, const TObjectId& target, bool notify) {
        return SetLinkField(fieldId, target, false, notify);
    }
    bool UnlinkField(int32_t fieldId, bool notify) {
        return SetLinkField(fieldId, TObjectId(), false, notify);
    }
    bool LinkObject(int32_t fieldId, const TObjectId& target, bool notify) {
        return SetLinkField(fieldId, target, true, notify);
    }
    // Leaves a link field as the empty any-link.
    bool ClearLink(int32_t fieldId, bool notify);
    bool SetAnyLink(int32_t fieldId, bool notify) { return ClearLink(fieldId, notify); }
    void ClearLinkList(int32_t fieldId);
    bool MoveInParentList(TTessarlineObject* newParent, int32_t fieldId);
    // Moves the first entry of a link list that names the target to the
    // position (clamped to the end), keeping its kind; false when the list
    // holds no such entry. An undo puts a restored child back at its place.
    bool MoveLinkTo(int32_t fieldId, const TObjectId& target, size_t position);
    bool GetLinkedObjects(int32_t fieldId, TObjectVector& out);
    // GetLinkedObjects would give exactly these objects, in this order: a
    // reader that keeps the list it read checks it with no allocation and
    // no reference counting. A list out of sort order always reads as
    // changed.
    bool LinkedObjectsAre(int32_t fieldId, const TObjectVector& objects);
    void CopyValues(TTessarlineObject* source, bool takeOwningLinks, const std::vector<int32_t>* filter);
    bool WriteTo(TProjectFileWriter& writer);
    bool WriteXml(TProjectFileWriter& writer) { return WriteTo(writer); }

    // Link queries and removal.
    bool RemoveLink(int32_t fieldId, const TObjectId& target, bool notify);
    bool GetLinks(int32_t fieldId, int32_t sortMode, TObjectVector& out);
    TTessarlineObject* FindLinkedByName(const wxString& name, int32_t fieldId);
    TTessarlineObject* FindLinkedByNameUtf8(const TUtf8String& name, int32_t fieldId);
    bool LinksTo(int32_t fieldId, const TTessarlineObject* target);
    int32_t GetListCount(int32_t fieldId);
    int32_t GetMaxLinkedSortIndex(int32_t fieldId);
    bool FindLinksTo(const TTessarlineObject* target, std::vector<int32_t>& fieldIds,
                     std::vector<bool>& listFlags, std::vector<bool>& owningFlags);
    void GetReferrers(TObjectVector& out, std::vector<int32_t>& fieldIds);
    void GetOwnedObjects(TObjectVector& out);
    // Points links at the copies of a duplication; drops dangling ones.
    void RemapLinks();
    // The same with the copies the map names (the ids it maps to itself are
    // no copies).
    void RemapLinks(const TTeamIdMap& copies);
    bool Reorder(int32_t direction);
    int32_t Reorder(int32_t direction, int32_t steps);

    // Team-file merge (TObjectMerge.cpp). Kind 5 appends one conflict per
    // difference to the state (the name first); other kinds do nothing.
    bool CompareFields(int32_t kind, TTessarlineObject* other, TTeamMergeState& state);
    // Places this object, and the merged siblings with it, after the object
    // that precedes its counterpart in the member root's order.
    void PlaceInMergedOrder(TTessarline& member, const TTeamIdMap& copyToMember,
                            const TTeamIdMap& memberToCopy, TTeamIdSet& touched);

private:
    struct Listener {
        TEventHandlerInterface* handler;
        bool script;
    };
    // What few objects have, kept out of the header so that objects stay small.
    struct Extras {
        char* outOfLine = nullptr;
        void* userData = nullptr; // the script wrapper, one reference
        int32_t scriptRef = 0;    // the script runtime's reference, 0 for none
        std::vector<Listener> listeners;
    };

    TTessarlineObject(int32_t objectId, int32_t sortIndex, int32_t tableIndex, TTypeGroup* group,
                      int32_t stamp, uint16_t poolDistance)
        : m_sortIndex(sortIndex), m_id(objectId, tableIndex), m_stampLow(static_cast<uint16_t>(stamp)),
          m_stampHigh(static_cast<uint8_t>(stamp >> 16)), m_flags(0), m_poolDistance(poolDistance),
          m_typeGroup(group) {}
    ~TTessarlineObject();

    char* InlineBlock() { return reinterpret_cast<char*>(this + 1); }
    Extras& GetExtras() {
        if (!m_extras) m_extras = new Extras;
        return *m_extras;
    }
    // A scalar slot, or the type's fallback when the lookup failed.
    template <class T> static T* Typed(void* slot) {
        if (slot) return static_cast<T*>(slot);
        if constexpr (std::is_same_v<T, bool>)
            return AsBoolValue(nullptr);
        else if constexpr (std::is_same_v<T, int32_t>)
            return AsIntValue(nullptr);
        else
            return AsFloatValue(nullptr);
    }
    // The offset of a field of the type that lies inline, or -1. Empty
    // objects never have one: the type group of the shared empty and any
    // objects declares nothing, and removed objects hold the detached one.
    int32_t InlineOffset(int32_t fieldId, int32_t type) const {
        return m_typeGroup->InlineOffset(fieldId, type);
    }
    template <class T> T GetScalar(int32_t fieldId, int32_t type, T empty) {
        int32_t offset = InlineOffset(fieldId, type);
        if (offset >= 0) [[likely]]
            return *reinterpret_cast<T*>(InlineBlock() + offset);
        return GetScalarSlow<T>(fieldId, type, empty);
    }
    // Out of line, so that the inline read stays a single load.
    template <class T> T GetScalarSlow(int32_t fieldId, int32_t type, T empty);
    template <class T> bool SetScalar(int32_t fieldId, int32_t type, T value, TSetMode mode);
    // The common case of the scalar setters, done in place: a live object, an
    // inline field of the type, no paired field (the test folds away for a
    // constant field id). False leaves the work (and every message) to SetScalar.
    template <class T> bool SetInline(int32_t fieldId, int32_t type, T value, TSetMode mode) {
        if (fieldId == kValueIntFieldId || fieldId == kValueFloatFieldId) return false;
        int32_t offset = InlineOffset(fieldId, type);
        if (offset < 0) return false;
        T* stored = reinterpret_cast<T*>(InlineBlock() + offset);
        m_typeGroup->MarkRootModified();                 // before any listener runs
        if (mode == kSetAlways || !(*stored == value)) { // a NaN always counts as a change
            m_flags |= kChanged;
            *stored = value;
            if (mode != kSetQuiet) NotifyChanged(fieldId);
        }
        return true;
    }
    // The type group of removed objects, which declares nothing and belongs
    // to no root: the field accesses of a removed object need no test of
    // their own. Kept for the process, so handles may outlive every root.
    static TTypeGroup* DetachedGroup();
    bool IsDetached() const { return m_typeGroup->GetTableIndex() == kDetachedTable; }
    void NotifyListeners(int32_t fieldId, const TObjectId& link);
    void* GetValueSlow(int32_t fieldId, int32_t type);
    void SetFlag(uint8_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    // The low 24 bits.
    void StoreStamp(int32_t stamp) {
        m_stampLow = static_cast<uint16_t>(stamp);
        m_stampHigh = static_cast<uint8_t>(stamp >> 16);
    }
    void MarkModified();
    // A link changed too (TTessarline::LinkChanges).
    void MarkLinksModified();
    bool SetValueOf(int32_t fieldId, uint32_t acceptedTypes, const void* value, TSetMode mode);
    void WriteFieldPair(int32_t fieldId, int32_t type, const void* value);
    void ReleaseFieldValues();
    void DropReferencesToThis(bool notify);
    void DropLuaRefs(int32_t fieldId);
    void UpdateBackReference(const TObjectId& target, int32_t fieldId);
    void RemoveBackReference(const TObjectId& target, int32_t fieldId);
    // copyOf(id): the copy's id, or the empty id for no copy.
    template <class CopyOf> void RemapLinksBy(CopyOf copyOf);
    void CopyLink(const TFieldDef& def, void* slot, const TLink& source);
    void CopyLinkList(const TFieldDef& def, void* slot, const TLinkList& source);

    // 64 bytes, so that an object with a few inline values takes no more
    // memory than a hash-map node. Rarely used parts first; what every field
    // access reads (flags and type group) sits last, next to the inline block
    // that follows the header in the same allocation. The root is the type
    // group's: removed objects, which hold the detached group, have none.
    TUtf8String m_name;
    Extras* m_extras = nullptr;
    TObjectId m_parent;
    int32_t m_sortIndex;
    std::atomic<int32_t> m_refCount{1};
    TObjectId m_id;
    int16_t m_parentField = -1;
    uint16_t m_stampLow;
    uint8_t m_stampHigh;
    uint8_t m_flags;
    uint16_t m_poolDistance = 0; // 0: an allocation of its own (TObjectPool.h)
    TTypeGroup* m_typeGroup;     // never null
};

[[gnu::always_inline]] inline TTessarlineObject*
TTessarlineObject::Create(int32_t objectId, int32_t sortIndex, int32_t tableIndex, TTypeGroup* group,
                          TObjectPool* pool, int32_t stamp) {
    const auto inlineSize = static_cast<size_t>(group->GetInlineBlockSize());
    const size_t size = sizeof(TTessarlineObject) + inlineSize;
    uint16_t distance = 0;
    void* memory = pool ? pool->Allocate(size, distance) : nullptr;
    if (!memory) memory = ::operator new(size);
    auto* object = new (memory) TTessarlineObject(objectId, sortIndex, tableIndex, group, stamp, distance);
    if (group->GetOutOfLineBlockSize() > 0) object->AllocOutOfLineFields();
    char* block = object->InlineBlock();
    if (inlineSize > 0) std::memcpy(block, group->GetDefaultInlineImage(), inlineSize);
    for (const TTypeGroup::InlineSlot& slot : group->GetConstructedInlineSlots())
        InitValue(slot.type, block + slot.offset);
    return object;
}

// Sort orders; false when either pointer is null.
bool CompareObjectsById(const TTessarlineObject* a, const TTessarlineObject* b);
bool CompareObjectsByName(const TTessarlineObject* a, const TTessarlineObject* b);
