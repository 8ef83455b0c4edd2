// The one tagged value that crosses between engine code, script commands and
// Lua hooks: the arguments and results of commands and hooks and the values
// the editor keeps for undo. Kinds 1 to 5 are held inline; kinds 6 to 20 own
// a heap payload, which may be absent (after Reset): such a value reads as the
// empty value of its kind everywhere. Copies are deep. A getter of another
// kind never fails: it gives the fallback of its kind.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

// The text record of kind 10 values and of a text object's languages.
using TTextEntry = TTextRecord;
using TTextEntryList = std::vector<TTextEntry>;

enum TScriptValueKind : int32_t {
    kScriptNone = 0,
    kScriptBool = 1,
    kScriptInt = 2,
    kScriptFloat = 3,
    kScriptPoint = 4,
    kScriptRect = 5,
    kScriptString = 6,
    kScriptPath = 7,
    kScriptSprite = 8,
    kScriptObject = 9,
    kScriptText = 10,
    kScriptIntList = 11,
    kScriptFloatList = 12,
    kScriptPointList = 13,
    kScriptRectList = 14,
    kScriptStringList = 15,
    kScriptPathList = 16,
    kScriptSpriteList = 17,
    kScriptObjectList = 18,
    kScriptTextList = 19,
    kScriptBoolList = 20,
};

class TScriptValue {
public:
    TScriptValue() = default;
    TScriptValue(const TScriptValue& other) { other.CopyTo(*this); }
    TScriptValue(TScriptValue&& other) noexcept;
    TScriptValue& operator=(const TScriptValue& other);
    TScriptValue& operator=(TScriptValue&& other) noexcept;
    ~TScriptValue() { Clear(); }

    // A tag outside 0 to 20 reads as kind 0 everywhere.
    int32_t Kind() const { return m_kind; }
    bool HasPayload() const { return m_kind >= kScriptString && m_kind <= kScriptBoolList && m_payload.heap; }

    // Frees the payload; kind 0. Inline: engine calls into Lua make and
    // drop values without payload on every call.
    void Clear() {
        if (HasPayload()) FreePayload();
        m_kind = kScriptNone;
        m_payload.heap = nullptr;
    }
    // Frees the payload and sets the kind with its empty value (no payload
    // for 6 to 20); a kind outside 0 to 20 gives kind 0. Inline: hook
    // callers prepare their results with it on every call.
    void Reset(int32_t kind) {
        Clear();
        switch (kind) {
        case kScriptBool:
            m_payload.boolean = false;
            break;
        case kScriptInt:
            m_payload.integer = 0;
            break;
        case kScriptFloat:
            m_payload.number = 0.0;
            break;
        case kScriptPoint:
            m_payload.point = wxPoint();
            break;
        case kScriptRect:
            m_payload.rect = TRect();
            break;
        default:
            if (kind < kScriptString || kind > kScriptBoolList) return;
        }
        m_kind = kind;
    }

    // Inline, like Clear: hook calls set and read their flags and counts on
    // every call.
    void SetBool(bool value) {
        Clear();
        m_kind = kScriptBool;
        m_payload.boolean = value;
    }
    void SetInt(int32_t value) {
        Clear();
        m_kind = kScriptInt;
        m_payload.integer = value;
    }
    void SetFloat(double value);
    void SetPoint(const wxPoint& value);
    void SetRect(const TRect& value);
    void SetString(const wxString& value);
    // A leading "tespath:" is not stored.
    void SetPath(const wxString& value);
    void SetSprite(const TSprite& value);
    void SetObject(const TTesObjRef& value);
    void SetObjectPtr(TTessarlineObject* object);
    void SetText(const TTextEntry& value);
    void SetIntList(const TIntList& value);
    void SetFloatList(const TFloatList& value);
    void SetPointList(const TPointList& value);
    void SetRectList(const TRectList& value);
    void SetStringList(const TStringList& value);
    void SetPathList(const TStringList& value);
    void SetSpriteList(const TSpriteList& value);
    void SetObjectList(const TObjectVector& value);
    void SetTextList(const TTextEntryList& value);
    void SetBoolList(const TBoolList& value);

    // Adds to a list of the kind, or starts a one-element list in place of
    // whatever the value held.
    void AppendInt(int32_t value);
    void AppendFloat(float value);
    void AppendPoint(const wxPoint& value);
    void AppendRect(const TRect& value);
    void AppendString(const wxString& value);
    void AppendPath(const wxString& value);
    void AppendSprite(const TSprite& value);
    void AppendObject(const TTesObjRef& value);
    void AppendBool(bool value);

    bool GetBool() const { return m_kind == kScriptBool && m_payload.boolean; }
    int32_t GetInt() const { return m_kind == kScriptInt ? m_payload.integer : 0; }
    // The stored double in single precision.
    float GetFloat() const;
    // The stored double itself (0 for another kind), for the Lua side.
    double GetDouble() const;
    // Values, not references: two calls never share storage. Fallbacks (-1,-1)
    // and the all-zero rectangle.
    wxPoint GetPoint() const;
    TRect GetRect() const;
    const wxString& GetString() const;
    const wxString& GetPath() const;
    const TSprite& GetSprite() const;
    // Fallback: empty texts, language -1.
    const TTextEntry& GetText() const;
    TTesObjRef GetObject() const;
    const TIntList& GetIntList() const;
    const TFloatList& GetFloatList() const;
    const TPointList& GetPointList() const;
    const TRectList& GetRectList() const;
    const TStringList& GetStringList() const;
    const TStringList& GetPathList() const;
    const TSpriteList& GetSpriteList() const;
    const TObjectVector& GetObjectList() const;
    const TTextEntryList& GetTextList() const;
    const TBoolList& GetBoolList() const;

    // In-place conversions; false leaves the value as it was.
    bool FloatToInt();
    bool FloatListToIntList();
    // "(-2,-2)" is the any-object; anything else goes to ParseObjectReference.
    bool StringToObject();
    bool StringListToObjectList();

    // Makes target a deep copy of this value.
    void CopyTo(TScriptValue& target) const;

private:
    template <int32_t K> friend struct CopyPayload;

    union Payload {
        bool boolean;
        int32_t integer;
        double number;
        wxPoint point;
        TRect rect;
        void* heap;
        Payload() : heap(nullptr) {}
    };

    template <class T> const T* Heap(int32_t kind) const {
        return m_kind == kind ? static_cast<const T*>(m_payload.heap) : nullptr;
    }
    // The payload of the kind, made empty when missing, after freeing any
    // other kind's.
    template <int32_t K> auto& Own();
    template <int32_t K, class V> void SetHeap(const V& value);
    template <int32_t K, class V> void AppendHeap(const V& value);

    void FreePayload();

    int32_t m_kind = kScriptNone;
    Payload m_payload;
};
