// The reference-counted handle through which every other subsystem holds data
// objects and reads and writes their fields by field id. A null handle and a
// handle to a removed object both read as empty and refuse writes, so callers
// never test for a missing object first.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/TTessarlineObject.h"

class TTesObjRef {
public:
    TTesObjRef() = default;
    explicit TTesObjRef(TTessarlineObject* object) : m_object(object) {
        if (object) object->AddRef();
    }
    TTesObjRef(const TTesObjRef& other) : TTesObjRef(other.m_object) {}
    TTesObjRef(TTesObjRef&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    TTesObjRef& operator=(const TTesObjRef& other) {
        Assign(other.m_object);
        return *this;
    }
    TTesObjRef& operator=(TTesObjRef&& other) noexcept {
        if (this != &other) {
            Reset();
            m_object = other.m_object;
            other.m_object = nullptr;
        }
        return *this;
    }
    ~TTesObjRef() { Reset(); }

    static TTesObjRef FromObject(TTessarlineObject* object) { return TTesObjRef(object); }
    static TTesObjRef Attach(TTessarlineObject* object) { return TTesObjRef(object); }
    void Reset() {
        if (m_object) {
            TTessarlineObject* old = m_object;
            m_object = nullptr;
            old->Release();
        }
    }
    // Adds the new reference before dropping the old one.
    void Assign(TTessarlineObject* object) {
        if (object) object->AddRef();
        TTessarlineObject* old = m_object;
        m_object = object;
        if (old) old->Release();
    }
    // Removes the object from the game data with this handle's reference.
    void DeleteObject();
    // The same, only while the game data still holds this very object under
    // its id: a savegame may have loaded another one in its place, which
    // stays with the links to it. The handle is emptied either way.
    void DeleteOwnObject();
    TTessarlineObject* Get() const { return m_object; }
    TTessarlineObject* operator->() const { return m_object; }
    TTessarlineObject* GetAddRef() const { return m_object ? m_object->AddRef() : nullptr; }
    // Hands the handle's reference to the caller, who drops it with the
    // object's Release; the handle is left null.
    TTessarlineObject* Detach() {
        TTessarlineObject* object = m_object;
        m_object = nullptr;
        return object;
    }
    bool IsNull() const { return m_object == nullptr; }
    bool IsEmpty() const { return !m_object || m_object->IsEmpty(); }
    bool IsAnyObject() const { return m_object && m_object->IsAnyObject(); }
    bool operator==(const TTesObjRef& other) const;
    bool operator!=(const TTesObjRef& other) const { return !(*this == other); }
    // A null handle equals an empty object.
    bool Equals(const TTessarlineObject* object) const;
    const TObjectId& GetRef() const;
    TTessarline* GetRoot() const { return m_object ? m_object->GetRoot() : nullptr; }
    int64_t GetMemorySize() const { return m_object ? m_object->GetMemorySize() : 0; }
    int32_t GetFieldType(int32_t fieldId) const { return m_object ? m_object->GetFieldType(fieldId) : -1; }
    int32_t GetFieldLinkTable(int32_t fieldId) const {
        return m_object ? m_object->GetFieldLinkTable(fieldId) : -2;
    }

    // Parent, order, names, flags and stamps.
    TTesObjRef GetParent() const;
    void SetParentRef(const TObjectId& parent);
    int32_t GetParentField() const { return m_object ? m_object->GetParentField() : -1; }
    int32_t GetSortIndex() const { return m_object ? m_object->GetSortIndex() : -1; }
    bool Reorder(int32_t direction);
    // Up to steps moves up (0) or down (1); the number of moves made.
    int32_t Reorder(int32_t direction, int32_t steps);
    bool MoveInParentList(const TTesObjRef& newParent, int32_t fieldId);
    bool SetName(const TUtf8String& name);
    const TUtf8String& GetName() const;
    wxString GetNamePath(int32_t depth) const;
    // The text "(%d,%d)" of the table index and the object id, by which
    // commands and scripts name the object: (-2,-2) for the any-object,
    // whose own pair names no object, and (-1,-1) for none.
    wxString IdText() const;
    void SetMarked(bool on);
    int32_t GetStamp() const { return m_object ? m_object->GetStamp() : -1; }
    void SetStamp(int32_t stamp);
    void Touch();
    void CopyFieldsFrom(const TTesObjRef& other, bool takeName, const std::vector<int32_t>* filter);

    // Field getters.
    bool GetBool(int32_t fieldId) const { return m_object ? m_object->GetBool(fieldId) : false; }
    int32_t GetInt(int32_t fieldId) const { return m_object ? m_object->GetInt(fieldId) : -1; }
    float GetFloat(int32_t fieldId) const { return m_object ? m_object->GetFloat(fieldId) : 0.0f; }
    const TUtf8String& GetString(int32_t fieldId) const;
    wxString GetStringWx(int32_t fieldId) const;
    wxString GetPathWx(int32_t fieldId) const;
    const wxPoint& GetPoint(int32_t fieldId) const;
    const TRect& GetRect(int32_t fieldId) const;
    const TSprite& GetSprite(int32_t fieldId) const;
    TTesObjRef GetLink(int32_t fieldId) const;
    int32_t GetPoints(int32_t fieldId, TPointList& out) const;
    int32_t GetRects(int32_t fieldId, TRectList& out) const;
    int32_t GetSprites(int32_t fieldId, TSpriteList& out) const;
    int32_t GetStrings(int32_t fieldId, TStringList& out) const;
    int32_t GetPaths(int32_t fieldId, TStringList& out) const;
    int32_t GetBools(int32_t fieldId, TBoolList& out) const;
    int32_t GetInts(int32_t fieldId, TIntList& out) const;
    int32_t GetFloats(int32_t fieldId, TFloatList& out) const;
    int32_t GetRecordList(int32_t fieldId, TRecordList& out) const;
    int32_t GetPathsRef(int32_t fieldId, const TStringList*& out) const;
    int32_t GetRecordListRef(int32_t fieldId, const TRecordList*& out) const;
    int32_t GetListCount(int32_t fieldId) const { return m_object ? m_object->GetListCount(fieldId) : 0; }
    int32_t GetMaxLinkedSortIndex(int32_t fieldId) const {
        return m_object ? m_object->GetMaxLinkedSortIndex(fieldId) : 0;
    }

    // Field setters: false on a null handle.
    bool SetBool(int32_t fieldId, bool value, TSetMode mode) {
        return m_object && m_object->SetBool(fieldId, value, mode);
    }
    bool SetInt(int32_t fieldId, int32_t value, TSetMode mode) {
        return m_object && m_object->SetInt(fieldId, value, mode);
    }
    bool SetFloat(int32_t fieldId, float value, TSetMode mode) {
        return m_object && m_object->SetFloat(fieldId, value, mode);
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
    bool SetPaths(int32_t fieldId, const TStringList& value, TSetMode mode);
    bool SetInts(int32_t fieldId, const TIntList& value, TSetMode mode);
    bool SetFloats(int32_t fieldId, const TFloatList& value, TSetMode mode);
    bool SetRecordList(int32_t fieldId, const TRecordList& value, TSetMode mode);
    bool SetBools(int32_t fieldId, const TBoolList& value, TSetMode mode);
    bool SetLinks(int32_t fieldId, const std::vector<TTessarlineObject*>& objects, bool notify);
    bool SetLinks(int32_t fieldId, const TObjectVector& objects, bool notify);

    // Links.
    bool GetLinks(int32_t fieldId, int32_t sortMode, TObjectVector& out) const;
    bool GetLinkObjects(int32_t fieldId, int32_t sortMode, TObjectVector& out) const {
        return GetLinks(fieldId, sortMode, out);
    }
    bool GetLinkedObjects(int32_t fieldId, TObjectVector& out) const;
    bool FindLinkedByName(const wxString& name, int32_t fieldId, TTesObjRef& out) const;
    bool FindLinkedByNameUtf8(const TUtf8String& name, int32_t fieldId, TTesObjRef& out) const;
    bool SetLink(int32_t fieldId, const TTesObjRef& other, bool notify);
    bool SetLinkEx(int32_t fieldId, const TTesObjRef& other, bool owning, bool notify);
    bool ClearLink(int32_t fieldId, bool notify);
    bool UnlinkField(int32_t fieldId, bool notify);
    bool RemoveLink(int32_t fieldId, const TObjectId& target, bool notify);
    bool FindLinksTo(const TTesObjRef& other, std::vector<int32_t>& fieldIds, std::vector<bool>& listFlags,
                     std::vector<bool>& owningFlags) const;
    void GetReferrers(TObjectVector& out, std::vector<int32_t>& fieldIds) const;
    void GetOwnedObjects(TObjectVector& out) const;

    // Listeners.
    void AddListener(TEventHandlerInterface* listener, bool script);
    void RemoveListener(TEventHandlerInterface* listener);
    void NotifyChanged(int32_t fieldId, const TObjectId& link = TObjectId());

private:
    TTessarlineObject* m_object = nullptr;
};

// A list of objects, one reference per element.
class TObjectVector : public std::vector<TTesObjRef> {
public:
    using std::vector<TTesObjRef>::vector;

    // A null handle is appended (as a null element) only when allowEmpty is set.
    static void PushBackRef(TObjectVector& v, const TTesObjRef& ref, bool allowEmpty);
    // A null pointer is not appended.
    static void PushBackPtr(TObjectVector& v, TTessarlineObject* object);
    static void InsertRef(TObjectVector& v, size_t position, const TTesObjRef& ref, bool allowEmpty);
    static void InsertPtr(TObjectVector& v, size_t position, TTessarlineObject* object);
    static void Assign(TObjectVector& v, const TObjectVector& other) { v = other; }

    void PushBack(TTessarlineObject* object) { PushBackPtr(*this, object); }
    void PopBack() { pop_back(); }
    void Erase(size_t position) { erase(begin() + static_cast<std::ptrdiff_t>(position)); }
    void ReleaseAll() { clear(); }
    size_t Count() const { return size(); }
    const TTesObjRef& AtChecked(size_t position) const { return at(position); }
};
