/*
 * Forwards calls on a handle to the object it points to and usually gives a plain answer when the
 * pointer is null: false, zero, an empty value or no action. The test here is for a null pointer;
 * a handle to an object that reports itself empty still reaches that object, which gives its own
 * answer. Objects handed back as handles get a new reference, while deleting gives this handle's
 * reference up. The list helpers at the end decide whether a null entry is kept or dropped.
 */
#include "data/store/TTesObjRef.h"

#include "data/store/TTessarline.h"
#include "platform/wxString.h"

namespace {

// Callers get a reference, so the empty string needs static storage: a local one would be gone
// when GetName or GetString returns.
const TUtf8String& EmptyName() {
    static const TUtf8String empty;
    return empty;
}

} // namespace

void TTesObjRef::DeleteObject() {
    if (!m_object) return;
    // The handle is emptied before Remove runs, so code reached from there finds it null, and the
    // handle's destructor cannot release the same reference again.
    TTessarlineObject* object = m_object;
    m_object = nullptr; // Remove uses up this handle's reference
    object->Remove(true, false);
}

void TTesObjRef::DeleteOwnObject() {
    TTessarline* root = GetRoot();
    // Compares pointers, not ids, since an object loaded in its place would carry the same id.
    // Without a root there is nothing to look up, so Reset gives up the reference alone.
    if (!IsEmpty() && root != nullptr && root->FindObject(GetRef()) == m_object)
        DeleteObject();
    else
        Reset();
}

bool TTesObjRef::operator==(const TTesObjRef& other) const {
    if (this == &other) return true;
    // Two null handles are equal, and a null one differs from a handle to an empty object. Equals
    // below is looser: a null handle does equal an empty object there.
    if (!m_object || !other.m_object) return !m_object && !other.m_object;
    return m_object->Equals(other.m_object);
}

bool TTesObjRef::Equals(const TTessarlineObject* object) const {
    // With a null handle the argument itself is dereferenced, so object must not be null then.
    return m_object ? m_object->Equals(object) : object->IsEmpty();
}

const TObjectId& TTesObjRef::GetRef() const {
    // Static because the result is a reference. SetLink and SetLinkEx pass this default id on when
    // their other handle is null.
    static const TObjectId empty;
    return m_object ? m_object->GetRef() : empty;
}

wxString TTesObjRef::IdText() const {
    // Held by value: one branch is a temporary and the other a reference, so the conditional
    // yields a copy. An ordinary object in table 4 with object id 17 gives "(4,17)".
    const TObjectId id = IsAnyObject() ? TObjectId(-2, -2) : GetRef();
    return wxString::Format(L"(%d,%d)", id.tableIndex, id.objectId);
}

TTesObjRef TTesObjRef::GetParent() const {
    return TTesObjRef(m_object ? m_object->GetParent() : nullptr);
}

void TTesObjRef::SetParentRef(const TObjectId& parent) {
    if (m_object) m_object->SetParentRef(parent);
}

bool TTesObjRef::Reorder(int32_t direction) {
    return m_object && m_object->Reorder(direction);
}

int32_t TTesObjRef::Reorder(int32_t direction, int32_t steps) {
    return m_object ? m_object->Reorder(direction, steps) : 0;
}

bool TTesObjRef::MoveInParentList(const TTesObjRef& newParent, int32_t fieldId) {
    return m_object && m_object->MoveInParentList(newParent.Get(), fieldId);
}

bool TTesObjRef::SetName(const TUtf8String& name) {
    return m_object && m_object->SetName(name);
}

const TUtf8String& TTesObjRef::GetName() const {
    return m_object ? m_object->GetName() : EmptyName();
}

wxString TTesObjRef::GetNamePath(int32_t depth) const {
    return m_object ? m_object->GetNamePath(depth) : wxString();
}

void TTesObjRef::SetMarked(bool on) {
    if (m_object) m_object->SetMarked(on);
}

void TTesObjRef::SetStamp(int32_t stamp) {
    if (m_object) m_object->SetStamp(stamp);
}

void TTesObjRef::Touch() {
    if (m_object) m_object->Touch();
}

void TTesObjRef::CopyFieldsFrom(const TTesObjRef& other, bool takeName, const std::vector<int32_t>* filter) {
    // Both ends must be there: with either handle null the fields stay as they are, and the caller
    // is not told.
    if (m_object && other.m_object) m_object->CopyFieldsFrom(other.m_object, takeName, filter);
}

const TUtf8String& TTesObjRef::GetString(int32_t fieldId) const {
    return m_object ? m_object->GetString(fieldId) : EmptyName();
}

wxString TTesObjRef::GetStringWx(int32_t fieldId) const {
    return m_object ? m_object->GetStringWx(fieldId) : wxString();
}

wxString TTesObjRef::GetPathWx(int32_t fieldId) const {
    return m_object ? m_object->GetPathWx(fieldId) : wxString();
}

const wxPoint& TTesObjRef::GetPoint(int32_t fieldId) const {
    static const wxPoint zero;
    return m_object ? m_object->GetPoint(fieldId) : zero;
}

const TRect& TTesObjRef::GetRect(int32_t fieldId) const {
    static const TRect zero;
    return m_object ? m_object->GetRect(fieldId) : zero;
}

const TSprite& TTesObjRef::GetSprite(int32_t fieldId) const {
    static const TSprite empty;
    return m_object ? m_object->GetSprite(fieldId) : empty;
}

TTesObjRef TTesObjRef::GetLink(int32_t fieldId) const {
    // A null result becomes a null handle, so a chain such as GetLink(a).GetLink(b).GetName() runs
    // through a gap and ends in the empty name.
    return TTesObjRef(m_object ? m_object->GetLink(fieldId) : nullptr);
}

int32_t TTesObjRef::GetPoints(int32_t fieldId, TPointList& out) const {
    // On a null handle out is not touched and 0 is the only sign of it: a list reused from an
    // earlier call keeps its old elements. The list getters that follow do the same.
    return m_object ? m_object->GetPoints(fieldId, out) : 0;
}
int32_t TTesObjRef::GetRects(int32_t fieldId, TRectList& out) const {
    return m_object ? m_object->GetRects(fieldId, out) : 0;
}
int32_t TTesObjRef::GetSprites(int32_t fieldId, TSpriteList& out) const {
    return m_object ? m_object->GetSprites(fieldId, out) : 0;
}
int32_t TTesObjRef::GetStrings(int32_t fieldId, TStringList& out) const {
    return m_object ? m_object->GetStrings(fieldId, out) : 0;
}
int32_t TTesObjRef::GetPaths(int32_t fieldId, TStringList& out) const {
    return m_object ? m_object->GetPaths(fieldId, out) : 0;
}
int32_t TTesObjRef::GetBools(int32_t fieldId, TBoolList& out) const {
    return m_object ? m_object->GetBools(fieldId, out) : 0;
}
int32_t TTesObjRef::GetInts(int32_t fieldId, TIntList& out) const {
    return m_object ? m_object->GetInts(fieldId, out) : 0;
}
int32_t TTesObjRef::GetFloats(int32_t fieldId, TFloatList& out) const {
    return m_object ? m_object->GetFloats(fieldId, out) : 0;
}
int32_t TTesObjRef::GetRecordList(int32_t fieldId, TRecordList& out) const {
    return m_object ? m_object->GetRecordList(fieldId, out) : 0;
}
int32_t TTesObjRef::GetPathsRef(int32_t fieldId, const TStringList*& out) const {
    // On a null handle the pointer is not written, so a caller that has not initialised it must
    // check the returned 0 before reading it. GetRecordListRef works alike.
    return m_object ? m_object->GetPathsRef(fieldId, out) : 0;
}
int32_t TTesObjRef::GetRecordListRef(int32_t fieldId, const TRecordList*& out) const {
    return m_object ? m_object->GetRecordListRef(fieldId, out) : 0;
}

bool TTesObjRef::SetStringUtf8(int32_t fieldId, const TUtf8String& value, TSetMode mode) {
    // The && stops at a null handle, so false can mean a missing object as well as a refusal by
    // the object's own setter.
    return m_object && m_object->SetStringUtf8(fieldId, value, mode);
}
bool TTesObjRef::SetStringUtf8Ref(int32_t fieldId, const TUtf8String& value, TSetMode mode) {
    return m_object && m_object->SetStringUtf8Ref(fieldId, value, mode);
}
bool TTesObjRef::SetStringWx(int32_t fieldId, const wxString& value, TSetMode mode) {
    return m_object && m_object->SetStringWx(fieldId, value, mode);
}
bool TTesObjRef::SetPoint(int32_t fieldId, const wxPoint& value, TSetMode mode) {
    return m_object && m_object->SetPoint(fieldId, value, mode);
}
bool TTesObjRef::SetRect(int32_t fieldId, const TRect& value, TSetMode mode) {
    return m_object && m_object->SetRect(fieldId, value, mode);
}
bool TTesObjRef::SetSprite(int32_t fieldId, const TSprite& value, TSetMode mode) {
    return m_object && m_object->SetSprite(fieldId, value, mode);
}
bool TTesObjRef::SetRects(int32_t fieldId, const TRectList& value, TSetMode mode) {
    return m_object && m_object->SetRects(fieldId, value, mode);
}
bool TTesObjRef::SetSprites(int32_t fieldId, const TSpriteList& value, TSetMode mode) {
    return m_object && m_object->SetSprites(fieldId, value, mode);
}
bool TTesObjRef::SetPoints(int32_t fieldId, const TPointList& value, TSetMode mode) {
    return m_object && m_object->SetPoints(fieldId, value, mode);
}
bool TTesObjRef::SetStrings(int32_t fieldId, const TStringList& value, TSetMode mode) {
    return m_object && m_object->SetStrings(fieldId, value, mode);
}
bool TTesObjRef::SetPaths(int32_t fieldId, const TStringList& value, TSetMode mode) {
    return m_object && m_object->SetPaths(fieldId, value, mode);
}
bool TTesObjRef::SetInts(int32_t fieldId, const TIntList& value, TSetMode mode) {
    return m_object && m_object->SetInts(fieldId, value, mode);
}
bool TTesObjRef::SetFloats(int32_t fieldId, const TFloatList& value, TSetMode mode) {
    return m_object && m_object->SetFloats(fieldId, value, mode);
}
bool TTesObjRef::SetRecordList(int32_t fieldId, const TRecordList& value, TSetMode mode) {
    return m_object && m_object->SetRecordList(fieldId, value, mode);
}
bool TTesObjRef::SetBools(int32_t fieldId, const TBoolList& value, TSetMode mode) {
    return m_object && m_object->SetBools(fieldId, value, mode);
}

bool TTesObjRef::SetLinks(int32_t fieldId, const std::vector<TTessarlineObject*>& objects, bool notify) {
    return m_object && m_object->SetLinks(fieldId, objects, notify);
}

bool TTesObjRef::SetLinks(int32_t fieldId, const TObjectVector& objects, bool notify) {
    // Borrowed pointers without references of their own; the handles in objects keep the targets
    // alive during the call. A null element stays in its place as a null pointer, so length and
    // order match.
    std::vector<TTessarlineObject*> pointers;
    pointers.reserve(objects.size());
    for (const TTesObjRef& ref : objects)
        pointers.push_back(ref.Get());
    return SetLinks(fieldId, pointers, notify);
}

bool TTesObjRef::GetLinks(int32_t fieldId, int32_t sortMode, TObjectVector& out) const {
    return m_object && m_object->GetLinks(fieldId, sortMode, out);
}

bool TTesObjRef::GetLinkedObjects(int32_t fieldId, TObjectVector& out) const {
    return m_object && m_object->GetLinkedObjects(fieldId, out);
}

bool TTesObjRef::FindLinkedByName(const wxString& name, int32_t fieldId, TTesObjRef& out) const {
    TTessarlineObject* found = m_object ? m_object->FindLinkedByName(name, fieldId) : nullptr;
    // out changes on a hit alone, so a caller may preset a fallback in it.
    if (found) out.Assign(found);
    return found != nullptr;
}

bool TTesObjRef::FindLinkedByNameUtf8(const TUtf8String& name, int32_t fieldId, TTesObjRef& out) const {
    TTessarlineObject* found = m_object ? m_object->FindLinkedByNameUtf8(name, fieldId) : nullptr;
    if (found) out.Assign(found);
    return found != nullptr;
}

bool TTesObjRef::SetLink(int32_t fieldId, const TTesObjRef& other, bool notify) {
    // The link is set by id, not by pointer. The names cross here: SetLink calls the object's
    // SetLinkFieldEx, while SetLinkEx, which adds the owning flag, calls SetLinkField.
    return m_object && m_object->SetLinkFieldEx(fieldId, other.GetRef(), notify);
}

bool TTesObjRef::SetLinkEx(int32_t fieldId, const TTesObjRef& other, bool owning, bool notify) {
    return m_object && m_object->SetLinkField(fieldId, other.GetRef(), owning, notify);
}

bool TTesObjRef::ClearLink(int32_t fieldId, bool notify) {
    return m_object && m_object->ClearLink(fieldId, notify);
}

bool TTesObjRef::UnlinkField(int32_t fieldId, bool notify) {
    return m_object && m_object->UnlinkField(fieldId, notify);
}

bool TTesObjRef::RemoveLink(int32_t fieldId, const TObjectId& target, bool notify) {
    return m_object && m_object->RemoveLink(fieldId, target, notify);
}

bool TTesObjRef::FindLinksTo(const TTesObjRef& other, std::vector<int32_t>& fieldIds,
                             std::vector<bool>& listFlags, std::vector<bool>& owningFlags) const {
    // Needs both handles; if one is null, the three output vectors are left as they were.
    return m_object && other.m_object &&
           m_object->FindLinksTo(other.m_object, fieldIds, listFlags, owningFlags);
}

void TTesObjRef::GetReferrers(TObjectVector& out, std::vector<int32_t>& fieldIds) const {
    if (m_object) m_object->GetReferrers(out, fieldIds);
}

void TTesObjRef::GetOwnedObjects(TObjectVector& out) const {
    if (m_object) m_object->GetOwnedObjects(out);
}

void TTesObjRef::AddListener(TEventHandlerInterface* listener, bool script) {
    if (m_object) m_object->AddListener(listener, script);
}

void TTesObjRef::RemoveListener(TEventHandlerInterface* listener) {
    if (m_object) m_object->RemoveListener(listener);
}

void TTesObjRef::NotifyChanged(int32_t fieldId, const TObjectId& link) {
    if (m_object) m_object->NotifyChanged(fieldId, link);
}

void TObjectVector::PushBackRef(TObjectVector& v, const TTesObjRef& ref, bool allowEmpty) {
    // Tests the pointer, not IsEmpty, so a handle to an object that reports itself empty is
    // appended even with allowEmpty off.
    if (ref.Get() || allowEmpty) v.push_back(ref);
}

void TObjectVector::PushBackPtr(TObjectVector& v, TTessarlineObject* object) {
    if (object) v.emplace_back(object);
}

void TObjectVector::InsertRef(TObjectVector& v, size_t position, const TTesObjRef& ref, bool allowEmpty) {
    // position may run from 0 to the size: in a list of 3, position 3 appends, and a larger one is
    // outside what insert accepts. InsertPtr has the same range.
    if (ref.Get() || allowEmpty) v.insert(v.begin() + static_cast<std::ptrdiff_t>(position), ref);
}

void TObjectVector::InsertPtr(TObjectVector& v, size_t position, TTessarlineObject* object) {
    // Unlike in PushBackPtr, a null pointer is not dropped here: it goes in as a null element and
    // the later ones shift by one.
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(position), TTesObjRef(object));
}
