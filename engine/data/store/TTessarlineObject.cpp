/*
 * Keeps the field values of one data object and runs its life from creation through typed reads,
 * writes and change notices to removal. A field id and type go through the type group, which gives
 * an offset in the inline block behind the header or in the separate block held by m_extras.
 * Getters fall back to the type's shared value when no slot is found; the value setters mark the
 * root modified, store a value that differs and then call the listeners. Remove drops links in
 * both directions while the id and type group still stand, then empties the object and switches it
 * to the detached group. The memory itself goes when Release drops the last reference.
 */
#include "data/store/TTessarlineObject.h"

#include <cstring>
#include <new>
#include <utility>

#include "data/store/StoreHooks.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TObjectPool.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// A one-bit mask, so that a setter can accept several field types at once: type 3 gives 8. The
// type must lie in 0 to 31, which is why SetValueOf turns negative types away before calling this.
uint32_t Bit(int32_t type) {
    return 1u << type;
}

// Toward zero; a NaN or a value beyond the int range would make the plain
// conversion undefined, so those are clamped.
int32_t TruncateToInt(float f) {
    // Only a NaN differs from itself.
    if (f != f) return 0;
    // As a float this literal is 2147483648, so the largest float below it, 2147483520, still
    // takes the plain conversion.
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

} // namespace

// One allocation per object holds this header and the inline fields.
static_assert(sizeof(TTessarlineObject) <= 64, "keep the object header small");
static_assert(alignof(TTessarlineObject) <= TObjectPool::kUnit, "pooled objects lie on kUnit bounds");

// The null root makes GetRoot() null for a removed object, and the kDetachedTable index is what
// IsDetached() tests. The group is never deleted, so a handle released during process exit can
// still read it.
TTypeGroup* TTessarlineObject::DetachedGroup() {
    static TTypeGroup* const group =
        new TTypeGroup(nullptr, 0, kDetachedTable, kStorageProject, -1, -1, -1, -1);
    return group;
}

// The group (the root's field-less one) only gives the object its root.
TTessarlineObject* TTessarlineObject::CreateEmpty(bool anyObject, TTypeGroup* group) {
    size_t size = sizeof(TTessarlineObject) + (group ? static_cast<size_t>(group->GetInlineBlockSize()) : 0);
    // Object id -1 makes IsEmpty() true, and table index -1 keeps the destructor from looking for
    // links to it. The pool distance of 0 sends Release to the plain operator delete that matches
    // this allocation.
    auto* object = new (::operator new(size)) TTessarlineObject(-1, -1, -1, group, -1, 0);
    object->m_flags = anyObject ? kAnyObject : 0;
    return object;
}

// The order matters: the hooks and listeners need m_extras, dropping links needs the root that the
// type group gives, and ReleaseFieldValues replaces that group and frees the block held by
// m_extras. So m_extras is deleted last.
TTessarlineObject::~TTessarlineObject() {
    TStoreHooks& hooks = StoreHooks();
    if (GetScriptRef() != 0 && hooks.releaseLuaObjectRef) hooks.releaseLuaObjectRef(m_id, GetScriptRef());
    // The wrapper slot does not count (the wrapper holds this object and
    // empties the slot when it goes); the script listeners' entries do.
    if (m_extras && hooks.scriptObjectRelease)
        for (const Listener& listener : m_extras->listeners)
            if (listener.script) hooks.scriptObjectRelease(listener.handler);
    // A removed object has lost its ids (and maybe its root); only a live one
    // still has links pointing at it.
    if (!IsEmpty() && m_id.tableIndex != -1 && GetRoot() && !GetRoot()->IsClearing())
        DropReferencesToThis(false);
    ReleaseFieldValues();
    delete m_extras;
}

void TTessarlineObject::Release() {
    // fetch_sub gives the count before the decrement, so 1 means this call dropped the last
    // reference. The acquire-release order lets the destroying thread see what other threads wrote
    // before they let go.
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // Read now, because the member is gone once the destructor has run.
    uint16_t distance = m_poolDistance;
    // Called by hand because the storage is a raw block, header plus inline fields, from the pool
    // or from operator new; the distance tells which of them takes it back.
    this->~TTessarlineObject();
    if (distance != 0)
        TObjectPool::Free(this, distance);
    else
        ::operator delete(this);
}

void TTessarlineObject::AllocOutOfLineFields() {
    if (m_typeGroup->GetOutOfLineBlockSize() <= 0) return;
    // A block left from an earlier call is destroyed first, so a repeated call ends with freshly
    // initialised values and no leak.
    FreeOutOfLineFields();
    GetExtras().outOfLine =
        static_cast<char*>(::operator new[](static_cast<size_t>(m_typeGroup->GetOutOfLineBlockSize())));
    for (const TFieldDef& def : m_typeGroup->GetFields())
        if (def.outOfLine) InitValue(def.type, m_extras->outOfLine + def.offset);
}

// The type group must still be the one the block was laid out with, since its field list says
// which values to destroy and where they lie.
void TTessarlineObject::FreeOutOfLineFields() {
    if (!m_extras || !m_extras->outOfLine) return;
    for (const TFieldDef& def : m_typeGroup->GetFields())
        if (def.outOfLine) DestroyValue(def.type, m_extras->outOfLine + def.offset, this);
    ::operator delete[](m_extras->outOfLine);
    // The null makes a second call return at once and lets GetFieldAddress report no slot for
    // out-of-line fields.
    m_extras->outOfLine = nullptr;
}

// Sets the name directly, unlike SetName, so the table's name index is not updated here. The table
// index, parent and flags are left as they are.
void TTessarlineObject::InitHeader(int32_t objectId, int32_t sortIndex, int32_t stamp,
                                   const TUtf8String& name) {
    m_id.objectId = objectId;
    m_sortIndex = sortIndex;
    StoreStamp(stamp);
    m_name.Assign(name);
}

void TTessarlineObject::ResetFields() {
    m_name.Clear();
    if (!IsDetached())
        for (const TFieldDef* def : m_typeGroup->GetFieldListAddr())
            ResetValue(def->type, GetFieldAddress(def));
    // Must be cleared together with the list: NotifyChanged tests only this flag, and
    // NotifyListeners then reads m_extras without a test.
    m_flags &= ~kListened;
    if (!m_extras) return;
    // Not called; the script entries give back the reference they held.
    std::vector<Listener> dropped;
    // Swapped into a local first, so a release hook that comes back to this object finds the list
    // already empty.
    dropped.swap(m_extras->listeners);
    if (StoreHooks().scriptObjectRelease)
        for (const Listener& listener : dropped)
            if (listener.script) StoreHooks().scriptObjectRelease(listener.handler);
}

void TTessarlineObject::Remove(bool detach, bool notify) {
    if (detach && GetRoot()) GetRoot()->DeleteObject(this, notify, true);
    if (GetScriptRef() != 0) {
        if (StoreHooks().releaseLuaObjectRef) StoreHooks().releaseLuaObjectRef(m_id, GetScriptRef());
        // Zeroed so that the destructor does not give the same reference back again.
        m_extras->scriptRef = 0;
    }
    // Link upkeep is skipped for an object that is already empty or when the whole root is being
    // cleared.
    if (!IsEmpty() && m_id.tableIndex != -1 && GetRoot() && !GetRoot()->IsClearing()) {
        // Both calls look entries up by m_id, and the second reads the link fields, so they must
        // run before the id is reset and the values are released below.
        DropReferencesToThis(notify);
        DropOwnBackReferences();
    }
    m_parentField = -1;
    m_id = TObjectId();
    m_parent = TObjectId();
    ReleaseFieldValues();
    // This may destroy the object, so nothing may touch it afterwards. If handles remain, they
    // hold an empty object until the last one goes.
    Release();
}

// An empty object is never read again, and handles may keep it past the life
// of its table's type group: its values go now, with the layout that made them.
void TTessarlineObject::ReleaseFieldValues() {
    // Lets the destructor call this again after Remove without destroying the values twice.
    if (IsDetached()) return;
    FreeOutOfLineFields();
    for (const TFieldDef& def : m_typeGroup->GetFields())
        if (!def.outOfLine) DestroyValue(def.type, GetFieldAddress(&def), this);
    // Comes last because both steps above need the old layout. From here on GetRoot() is null and
    // field lookups find nothing.
    m_typeGroup = DetachedGroup();
}

void TTessarlineObject::DropReferencesToThis(bool notify) {
    std::vector<TBackRef> refs;
    GetRoot()->FindReferencesTo(m_id, refs);
    // Walks a collected copy of the entries, so links can be removed on the way. Each source is
    // looked up by id at its turn, and one that no longer resolves is skipped.
    for (const TBackRef& ref : refs)
        if (TTessarlineObject* source = GetRoot()->FindObject(ref.source))
            source->RemoveLink(ref.fieldId, m_id, notify);
}

void TTessarlineObject::DropOwnBackReferences() {
    if (IsDetached() || IsEmpty() || !GetRoot() || GetRoot()->IsClearing()) return;
    for (const TFieldDef& def : m_typeGroup->GetFields()) {
        void* slot = GetFieldAddress(&def);
        // Null for a field without an offset or when the out-of-line block is not there.
        if (!slot) continue;
        if (def.type == kTypeLink) {
            const TLink& link = *static_cast<TLink*>(slot);
            // Only a referring link with a target is taken out of the index; owning links are
            // passed over.
            if (!link.IsOwning() && !link.target.IsEmpty())
                GetRoot()->RemoveBackReference(m_id, link.target, link.fieldId);
        } else if (def.type == kTypeLinkList) {
            // One removal per list entry: a target listed twice is removed twice.
            for (const TLink& link : *static_cast<TLinkList*>(slot))
                if (!link.IsOwning() && !link.target.IsEmpty())
                    GetRoot()->RemoveBackReference(m_id, link.target, link.fieldId);
        }
    }
}

bool TTessarlineObject::Equals(const TTessarlineObject* other) const {
    // The any-object also has id -1, so it must be told apart before the IsEmpty test; otherwise
    // it would equal every removed object. Two ordinary empty objects are equal whatever they were
    // before.
    if (IsAnyObject()) return other->IsAnyObject();
    if (other->IsAnyObject()) return false;
    if (IsEmpty()) return other->IsEmpty();
    return !other->IsEmpty() && m_id == other->m_id;
}

TTessarlineObject* TTessarlineObject::GetParent() const {
    if (IsEmpty() || !GetRoot()) return nullptr;
    return GetRoot()->FindObject(m_parent);
}

// A null parent changes only the parent field and leaves the old parent id. An empty parent is
// recorded but not linked; a live one also gets an owning link to this object in the given field.
void TTessarlineObject::SetParent(TTessarlineObject* parent, int32_t fieldId, bool notify) {
    m_parentField = static_cast<int16_t>(fieldId);
    if (!parent) return;
    m_parent = parent->GetRef();
    if (!parent->IsEmpty()) parent->LinkObject(fieldId, m_id, notify);
}

// Values outside the signed 24-bit range wrap: 8388608 reads back as -8388608.
void TTessarlineObject::SetStamp(int32_t stamp) {
    if (!IsEmpty()) StoreStamp(stamp);
}

void TTessarlineObject::Touch() {
    if (!IsEmpty() && GetRoot()) StoreStamp(GetRoot()->GetRevision());
}

int64_t TTessarlineObject::GetMemorySize() const {
    int64_t size = static_cast<int64_t>(sizeof(TTessarlineObject));
    if (IsDetached()) return size;
    size += m_typeGroup->GetInlineBlockSize();
    // GetFieldAddress is not const, but the values are only read here.
    auto* self = const_cast<TTessarlineObject*>(this);
    for (const TFieldDef& def : m_typeGroup->GetFields())
        if (void* slot = self->GetFieldAddress(&def))
            size += static_cast<int64_t>(GetValueMemorySize(def.type, slot));
    return size;
}

// Adds up the memory sizes of the directly linked objects, without following their own links. An
// object listed twice counts twice, and a dangling link adds nothing.
int64_t TTessarlineObject::SumOverLinkedObjects(int32_t fieldId) {
    if (IsEmpty()) return 0;
    int64_t sum = 0;
    for (const TLink& link : *AsLinkListValue(GetValue(fieldId, kTypeLinkList)))
        if (TTessarlineObject* object = GetRoot()->FindObject(link.target)) sum += object->GetMemorySize();
    return sum;
}

bool TTessarlineObject::SetName(const TUtf8String& name) {
    if (IsEmpty()) return false;
    TTable* table = GetRoot() ? GetRoot()->GetTable(m_id.tableIndex) : nullptr;
    int64_t position = -1;
    // The index entry is found by the old name and the object id, so its position must be taken
    // before m_name changes. UpdateNameIndex gets -1 when there was no entry.
    if (table && !table->FindNameIndexEntry(m_name, m_id.objectId, position)) position = -1;
    if (!name.Differs(m_name)) return false;
    m_name.Assign(name);
    MarkModified();
    m_flags |= kChanged;
    if (table) table->UpdateNameIndex(this, static_cast<int32_t>(position));
    return true;
}

// Puts up to depth ancestors in front of the name: for C inside B inside A, depth 1 gives "B: C"
// and depth 2 or more gives "A: B: C". The bound also ends the walk if parents form a cycle.
wxString TTessarlineObject::GetNamePath(int32_t depth) const {
    wxString path = m_name.ToWx();
    if (depth <= 0 || IsEmpty()) return path;
    const TTessarlineObject* current = this;
    for (int32_t n = 0; n < depth; ++n) {
        TTessarlineObject* parent = current->GetParent();
        if (!parent || parent->GetObjectId() == -1 || parent->GetTableIndex() == -1) break;
        path = parent->m_name.ToWx() + L": " + path;
        current = parent;
    }
    return path;
}

wxString TTessarlineObject::GetDisplayName() {
    wxString text;
    // The type group's text handler has the first say; the plain name serves when it declines or
    // the object is removed.
    if (!IsDetached() && m_typeGroup->CallTextHandler(this, text)) return text;
    return m_name.ToWx();
}

// Reached when the field has no inline slot of the asked type: it lies out of line, has another
// type or is missing. Only the first case can give a slot; the others return null and the caller's
// As...Value supplies the fallback.
void* TTessarlineObject::GetValueSlow(int32_t fieldId, int32_t type) {
    if (IsDetached() || IsAnyObject()) return nullptr;
    const TFieldDef* def = m_typeGroup->HasField(fieldId);
    // A field the table lacks, read every frame, says so once for the object.
    if (def == nullptr && !m_typeGroup->ReportMissingField(fieldId, m_id.objectId)) return nullptr;
    // The type must match exactly, so a path field asked for as a string ends in the warning
    // below.
    if (def != nullptr && def->type == type && def->offset != -1) {
        if (void* slot = GetFieldAddress(def)) return slot;
        if (GetLogLevel() >= 1) Log(1, L"TDataGroup::GetValue: empty field");
        return nullptr;
    }
    if (GetLogLevel() >= 1)
        Log(1, L"TDataGroup::GetValue: Cannot find field in object: %s", GetXmlNameString(fieldId).wc_str());
    return nullptr;
}

int32_t TTessarlineObject::GetFieldType(int32_t fieldId) const {
    if (IsEmpty() || IsDetached()) return -1;
    // The result is read without a null test, so FindField has to give a definition for an unknown
    // field too; SetValueOf takes a negative type in it as a refusal.
    return m_typeGroup->FindField(fieldId, m_id.objectId)->type;
}

int32_t TTessarlineObject::GetFieldLinkTable(int32_t fieldId) const {
    if (IsEmpty() || IsDetached() || !m_typeGroup->HasField(fieldId)) return -2;
    return m_typeGroup->GetFieldLinkTable(fieldId);
}

const TUtf8String& TTessarlineObject::GetString(int32_t fieldId) {
    static const TUtf8String empty;
    if (IsEmpty()) return empty;
    const TFieldDef* def = m_typeGroup->HasField(fieldId);
    // A path field is read under its own type because GetValue would refuse it as a string. A
    // missing field is asked for as a string and gets the string fallback.
    int32_t type = def && def->type == kTypePath ? kTypePath : kTypeString;
    return *AsStringValue(GetValue(fieldId, type));
}

wxString TTessarlineObject::GetStringWx(int32_t fieldId) {
    if (IsEmpty()) return wxString();
    return AsStringValue(GetValue(fieldId, kTypeString))->ToWx();
}

wxString TTessarlineObject::GetPathWx(int32_t fieldId) {
    if (IsEmpty()) return wxString();
    return PathValueToWx(*AsPathValue(GetValue(fieldId, kTypePath)));
}

// The reference points into the object's own storage, so do not keep it across a write to the
// field or the object's removal. The same holds for the other getters that return references.
const wxPoint& TTessarlineObject::GetPoint(int32_t fieldId) {
    static const wxPoint zero;
    return IsEmpty() ? zero : *AsPointValue(GetValue(fieldId, kTypePoint));
}

const TRect& TTessarlineObject::GetRect(int32_t fieldId) {
    static const TRect zero;
    return IsEmpty() ? zero : *AsRectValue(GetValue(fieldId, kTypeRect));
}

const TSprite& TTessarlineObject::GetSprite(int32_t fieldId) {
    static const TSprite empty;
    return IsEmpty() ? empty : *AsSpriteValue(GetValue(fieldId, kTypeSprite));
}

TTessarlineObject* TTessarlineObject::GetLink(int32_t fieldId) {
    if (IsEmpty()) return nullptr;
    const TLink& link = *AsLinkValue(GetValue(fieldId, kTypeLink));
    // Tested before the target, because an any-link can have an empty target and would otherwise
    // read as null.
    if (link.IsAny()) return GetRoot()->GetAnyObjectPtr();
    if (link.target.IsEmpty()) return nullptr;
    return GetRoot()->FindObject(link.target);
}

// An empty object gives an any-link here, while GetLink gives null for the same object.
const TLink& TTessarlineObject::GetLinkRef(int32_t fieldId) {
    static const TLink anyLink = [] {
        TLink link;
        link.InitEmpty(true);
        return link;
    }();
    return IsEmpty() ? anyLink : *AsLinkValue(GetValue(fieldId, kTypeLink));
}

namespace {

// Replaces what the caller's list held instead of appending to it.
template <class L> int32_t CopyList(const L* stored, L& out) {
    out = *stored;
    return static_cast<int32_t>(out.size());
}

} // namespace

int32_t TTessarlineObject::GetRects(int32_t fieldId, TRectList& out) {
    return IsEmpty() ? 0 : CopyList(AsRectListValue(GetValue(fieldId, kTypeRectList)), out);
}

int32_t TTessarlineObject::GetSprites(int32_t fieldId, TSpriteList& out) {
    return IsEmpty() ? 0 : CopyList(AsSpriteListValue(GetValue(fieldId, kTypeSpriteList)), out);
}

// On a count of 0 from an empty object the pointer is not set, so test the count before using it.
int32_t TTessarlineObject::GetSpritesRef(int32_t fieldId, const TSpriteList*& out) {
    if (IsEmpty()) return 0;
    out = AsSpriteListValue(GetValue(fieldId, kTypeSpriteList));
    return static_cast<int32_t>(out->size());
}

int32_t TTessarlineObject::GetPoints(int32_t fieldId, TPointList& out) {
    return IsEmpty() ? 0 : CopyList(AsPointListValue(GetValue(fieldId, kTypePointList)), out);
}

int32_t TTessarlineObject::GetStrings(int32_t fieldId, TStringList& out) {
    return IsEmpty() ? 0 : CopyList(AsStringListValue(GetValue(fieldId, kTypeStringList)), out);
}

int32_t TTessarlineObject::GetStringsRef(int32_t fieldId, const TStringList*& out) {
    if (IsEmpty()) return 0;
    out = AsStringListValue(GetValue(fieldId, kTypeStringList));
    return static_cast<int32_t>(out->size());
}

int32_t TTessarlineObject::GetInts(int32_t fieldId, TIntList& out) {
    return IsEmpty() ? 0 : CopyList(AsIntListValue(GetValue(fieldId, kTypeIntList)), out);
}

int32_t TTessarlineObject::GetPaths(int32_t fieldId, TStringList& out) {
    return IsEmpty() ? 0 : CopyList(AsPathListValue(GetValue(fieldId, kTypePathList)), out);
}

int32_t TTessarlineObject::GetPathsRef(int32_t fieldId, const TStringList*& out) {
    if (IsEmpty()) return 0;
    out = AsPathListValue(GetValue(fieldId, kTypePathList));
    return static_cast<int32_t>(out->size());
}

int32_t TTessarlineObject::GetFloats(int32_t fieldId, TFloatList& out) {
    return IsEmpty() ? 0 : CopyList(AsFloatListValue(GetValue(fieldId, kTypeFloatList)), out);
}

int32_t TTessarlineObject::GetRecordList(int32_t fieldId, TRecordList& out) {
    return IsEmpty() ? 0 : CopyList(AsRecordListValue(GetValue(fieldId, kTypeRecordList)), out);
}

// Unlike the other Ref getters, this one sets the pointer for an empty object too, to a shared
// empty list, so it can be followed at any count.
int32_t TTessarlineObject::GetRecordListRef(int32_t fieldId, const TRecordList*& out) {
    static const TRecordList empty;
    if (IsEmpty()) {
        out = &empty;
        return 0;
    }
    out = AsRecordListValue(GetValue(fieldId, kTypeRecordList));
    return static_cast<int32_t>(out->size());
}

int32_t TTessarlineObject::GetBools(int32_t fieldId, TBoolList& out) {
    return IsEmpty() ? 0 : CopyList(AsBoolListValue(GetValue(fieldId, kTypeBoolList)), out);
}

bool TTessarlineObject::IsPointListEmpty(int32_t fieldId) {
    // Needs no IsEmpty test: an empty object's type group declares no field, so the lookup gives
    // null and the fallback list answers.
    return AsPointListValue(GetValue(fieldId, kTypePointList))->empty();
}

void TTessarlineObject::MarkModified() {
    if (GetRoot()) GetRoot()->SetModified(true);
}

void TTessarlineObject::MarkLinksModified() {
    TTessarline* root = GetRoot();
    if (root == nullptr) return;
    root->SetModified(true);
    root->NoteLinkChange(GetTableIndex());
}

// Keeps the paired int and float fields in step by writing the partner's slot directly, with no
// notice for the partner's own id. Writing the float 2.9 sets the int to 2 and -2.9 sets it to -2;
// the int 16777217 becomes the float 16777216, since a float holds 24 significant bits.
void TTessarlineObject::WriteFieldPair(int32_t fieldId, int32_t type, const void* value) {
    if (fieldId == kValueIntFieldId && type == kTypeInt) {
        float f = static_cast<float>(*static_cast<const int32_t*>(value));
        *AsFloatValue(GetValue(kValueFloatFieldId, kTypeFloat)) = f;
    } else if (fieldId == kValueFloatFieldId && type == kTypeFloat) {
        float f = *static_cast<const float*>(value);
        *AsIntValue(GetValue(kValueIntFieldId, kTypeInt)) = TruncateToInt(f);
    }
}

bool TTessarlineObject::SetValueOf(int32_t fieldId, uint32_t acceptedTypes, const void* value,
                                   TSetMode mode) {
    if (IsEmpty()) return false;
    const TFieldDef* def = m_typeGroup->FindField(fieldId, m_id.objectId);
    // The sign test must come first, as Bit cannot shift by a negative type.
    if (def->type < 0 || !(acceptedTypes & Bit(def->type))) return false;
    void* slot = GetValue(fieldId, def->type);
    // Written before the field itself, so that a listener called below finds both halves of a pair
    // up to date.
    WriteFieldPair(fieldId, def->type, value);
    if (mode == kSetAlways || CompareWithValue(def->type, slot, value) != 0) {
        MarkModified();
        // The flag is set only when a value is stored, whereas the root is marked modified even
        // when the value was equal.
        m_flags |= kChanged;
        AssignValue(def->type, slot, value);
        // kSetQuiet stores without calling listeners; kSetAlways stores and calls them even for an
        // equal value.
        if (mode != kSetQuiet) NotifyChanged(fieldId);
    }
    MarkModified();
    return true;
}

template <class T> T TTessarlineObject::GetScalarSlow(int32_t fieldId, int32_t type, T empty) {
    return IsEmpty() ? empty : *Typed<T>(GetValueSlow(fieldId, type));
}

// The header's inline getters call this template but its body is here, so each scalar type needs
// its instantiation, or the program does not link.
template bool TTessarlineObject::GetScalarSlow<bool>(int32_t, int32_t, bool);
template int32_t TTessarlineObject::GetScalarSlow<int32_t>(int32_t, int32_t, int32_t);
template float TTessarlineObject::GetScalarSlow<float>(int32_t, int32_t, float);

// The scalar setters skip the per-type dispatch: they run on every frame.
template <class T> bool TTessarlineObject::SetScalar(int32_t fieldId, int32_t type, T value, TSetMode mode) {
    if (IsEmpty()) return false;
    const TFieldDirectoryEntry* e = m_typeGroup->FindEntry(fieldId);
    // A missing field is reported; one of another type is refused without a message.
    if (!e || e->type != type) {
        if (!e) m_typeGroup->ReportMissingField(fieldId, m_id.objectId);
        return false;
    }
    T* stored = Typed<T>(e->outOfLine ? GetValueSlow(fieldId, type) : InlineBlock() + e->offset);
    if (fieldId == kValueIntFieldId || fieldId == kValueFloatFieldId) WriteFieldPair(fieldId, type, &value);
    if (mode == kSetAlways || !(*stored == value)) { // a NaN always counts as a change
        MarkModified();
        m_flags |= kChanged;
        *stored = value;
        if (mode != kSetQuiet) NotifyChanged(fieldId);
    }
    MarkModified();
    return true;
}

template bool TTessarlineObject::SetScalar<bool>(int32_t, int32_t, bool, TSetMode);
template bool TTessarlineObject::SetScalar<int32_t>(int32_t, int32_t, int32_t, TSetMode);
template bool TTessarlineObject::SetScalar<float>(int32_t, int32_t, float, TSetMode);

bool TTessarlineObject::SetStringUtf8(int32_t fieldId, const TUtf8String& value, TSetMode mode) {
    TUtf8String copy(value); // the value may be the field itself
    return SetValueOf(fieldId, Bit(kTypeString) | Bit(kTypePath), &copy, mode);
}

// Works on the caller's string without the copy SetStringUtf8 makes, so the string must stay valid
// and separate from the field during the call.
bool TTessarlineObject::SetStringUtf8Ref(int32_t fieldId, const TUtf8String& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeString) | Bit(kTypePath), &value, mode);
}

bool TTessarlineObject::SetStringWx(int32_t fieldId, const wxString& value, TSetMode mode) {
    TUtf8String text(value);
    return SetValueOf(fieldId, Bit(kTypeString) | Bit(kTypePath), &text, mode);
}

// SetInline changes nothing when it returns false, so the general path after it cannot write or
// notify twice.
bool TTessarlineObject::SetPoint(int32_t fieldId, const wxPoint& value, TSetMode mode) {
    // Handlers set points on every object a project load completes.
    return SetInline(fieldId, kTypePoint, value, mode) || SetValueOf(fieldId, Bit(kTypePoint), &value, mode);
}

bool TTessarlineObject::SetRect(int32_t fieldId, const TRect& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeRect), &value, mode);
}

bool TTessarlineObject::SetSprite(int32_t fieldId, const TSprite& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeSprite), &value, mode);
}

// A list is compared and replaced as a whole; an equal one is not stored and wakes no listener
// unless the mode is kSetAlways.
bool TTessarlineObject::SetRects(int32_t fieldId, const TRectList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeRectList), &value, mode);
}

bool TTessarlineObject::SetSprites(int32_t fieldId, const TSpriteList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeSpriteList), &value, mode);
}

bool TTessarlineObject::SetPoints(int32_t fieldId, const TPointList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypePointList), &value, mode);
}

bool TTessarlineObject::SetStrings(int32_t fieldId, const TStringList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeStringList), &value, mode);
}

bool TTessarlineObject::SetInts(int32_t fieldId, const TIntList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeIntList), &value, mode);
}

bool TTessarlineObject::SetPaths(int32_t fieldId, const TStringList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypePathList), &value, mode);
}

bool TTessarlineObject::SetFloats(int32_t fieldId, const TFloatList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeFloatList), &value, mode);
}

bool TTessarlineObject::SetRecordList(int32_t fieldId, const TRecordList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeRecordList), &value, mode);
}

bool TTessarlineObject::SetBools(int32_t fieldId, const TBoolList& value, TSetMode mode) {
    return SetValueOf(fieldId, Bit(kTypeBoolList), &value, mode);
}

void TTessarlineObject::AddListener(TEventHandlerInterface* listener, bool script) {
    // Keeps one entry per handler. A script listener added again gives its old reference back here
    // before the new one is taken below, so the caller must hold one of its own meanwhile.
    RemoveListener(listener);
    GetExtras().listeners.push_back(Listener{listener, script});
    m_flags |= kListened;
    if (script && StoreHooks().scriptObjectAddRef) StoreHooks().scriptObjectAddRef(listener);
}

void TTessarlineObject::RemoveListener(TEventHandlerInterface* listener) {
    if (!m_extras) return;
    std::vector<Listener>& listeners = m_extras->listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->handler != listener) continue;
        // Copied out because erase invalidates the iterator.
        bool script = it->script;
        listeners.erase(it);
        if (listeners.empty()) m_flags &= ~kListened;
        // Runs after the list and flag are settled, since the hook may run code that comes back to
        // this object.
        if (script && StoreHooks().scriptObjectRelease) StoreHooks().scriptObjectRelease(listener);
        return;
    }
}

namespace {

// Packs the arguments into one pointer for the guard hook. It lives on the stack of
// NotifyListeners, so the guard must make the call before it returns.
struct ScriptCall {
    TEventHandlerInterface* handler;
    int32_t fieldId;
    TTessarlineObject* object;
};

void CallScriptListener(void* context) {
    auto* call = static_cast<ScriptCall*>(context);
    call->handler->HandleEvent(call->fieldId, call->object);
}

} // namespace

// Plain listeners receive the object the changed link points at, or null; script listeners receive
// this object. m_extras must exist, which kListened vouches for in NotifyChanged.
void TTessarlineObject::NotifyListeners(int32_t fieldId, const TObjectId& link) {
    TTessarlineObject* linked =
        !link.IsEmpty() && !IsEmpty() && GetRoot() ? GetRoot()->FindObject(link) : nullptr;
    // Listeners may add or remove listeners, or drop the last handle of this
    // object: walk a copy and hold this object and the script entries.
    std::vector<Listener> walk = m_extras->listeners;
    TStoreHooks& hooks = StoreHooks();
    AddRef();
    // All script references are taken before the first call, because an early listener may remove
    // a later one that the copy still names. Plain listeners are not held and must live until the
    // walk ends.
    for (const Listener& l : walk)
        if (l.script && hooks.scriptObjectAddRef) hooks.scriptObjectAddRef(l.handler);
    for (const Listener& l : walk) {
        if (!l.script) {
            l.handler->HandleEvent(fieldId, linked);
            continue;
        }
        ScriptCall call{l.handler, fieldId, this};
        if (hooks.scriptCallGuard)
            hooks.scriptCallGuard(CallScriptListener, &call);
        else
            CallScriptListener(&call);
    }
    // Goes over the copy again, so the releases match the references taken above even if the real
    // list has changed.
    for (const Listener& l : walk)
        if (l.script && hooks.scriptObjectRelease) hooks.scriptObjectRelease(l.handler);
    // May destroy this object, so it has to be the last step.
    Release();
}

void TTessarlineObject::CopyFieldsFrom(TTessarlineObject* other, bool takeName,
                                       const std::vector<int32_t>* filter) {
    if (IsEmpty() || !other || other->IsEmpty()) return;
    TUtf8String ownName(m_name);
    CopyValues(other, false, filter);
    // The old name is put back whatever CopyValues did to it, so a wanted rename goes through
    // SetName, which needs the old name to find the index entry.
    m_name.MoveFrom(ownName);
    if (takeName) SetName(other->GetName());
}

// With a null on either side neither comes first, which is no consistent order for a sort once
// nulls mix with objects; keep them out of the list.
bool CompareObjectsById(const TTessarlineObject* a, const TTessarlineObject* b) {
    return a && b && a->GetObjectId() < b->GetObjectId();
}

bool CompareObjectsByName(const TTessarlineObject* a, const TTessarlineObject* b) {
    return a && b && a->GetName().Compare(b->GetName()) < 0;
}

void TTessarlineObject::ExchangeContents(TTessarlineObject& other, bool withListeners) {
    // Objects of different type groups have different layouts, so the call then does nothing and
    // reports nothing.
    if (IsDetached() || m_typeGroup != other.m_typeGroup) return;
    // Bypasses SetName, so the name index is not updated here.
    std::swap(m_name, other.m_name);
    std::swap(m_parent, other.m_parent);
    std::swap(m_sortIndex, other.m_sortIndex);
    std::swap(m_parentField, other.m_parentField);
    std::swap(m_stampLow, other.m_stampLow);
    std::swap(m_stampHigh, other.m_stampHigh);
    // Out-of-line values are skipped because their whole block changes hands below by pointer.
    for (const TFieldDef& def : m_typeGroup->GetFields())
        if (!def.outOfLine && def.offset >= 0)
            SwapValues(def.type, InlineBlock() + def.offset, other.InlineBlock() + def.offset);
    char* mine = m_extras ? m_extras->outOfLine : nullptr;
    char* theirs = other.m_extras ? other.m_extras->outOfLine : nullptr;
    // Extras are created only when there is a block to hand over, so objects without one stay
    // small.
    if (mine || theirs) {
        GetExtras().outOfLine = theirs;
        other.GetExtras().outOfLine = mine;
    }
    if (!withListeners) return;
    // Saved first because the next line overwrites it. The flag must travel with its list, while
    // the changed and mark flags stay with each object.
    bool listened = (m_flags & kListened) != 0;
    SetFlag(kListened, (other.m_flags & kListened) != 0);
    other.SetFlag(kListened, listened);
    // Script references move along with their entries, so no hook is called.
    if (m_extras || other.m_extras) GetExtras().listeners.swap(other.GetExtras().listeners);
}
