/*
 * Holds one script value as a kind plus a payload: numbers, points and rectangles sit in the value
 * itself, while strings, sprites, objects, texts and lists are heap objects it owns through an
 * untyped pointer. The kind alone tells the pointer's real type, so kind and payload must change
 * together. Heap setters and appenders go through Own, which reuses or replaces the object;
 * getters do not convert but fall back to a default when the kind differs. The conversion methods
 * change the kind in place, and copying duplicates the heap object.
 */
#include "lua/TScriptValue.h"

#include <cwchar>
#include <utility>

#include "data/store/TTessarline.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectReferences.h"

// The payload type of each heap kind.
template <int32_t K> struct TScriptPayload;
// Paths and strings share a payload type, as do their lists, so only the kind tells them apart.
#define SCRIPT_PAYLOAD(kind, type)                                                                           \
    template <> struct TScriptPayload<kind> { using Type = type; };
SCRIPT_PAYLOAD(kScriptString, wxString)
SCRIPT_PAYLOAD(kScriptPath, wxString)
SCRIPT_PAYLOAD(kScriptSprite, TSprite)
SCRIPT_PAYLOAD(kScriptObject, TTesObjRef)
SCRIPT_PAYLOAD(kScriptText, TTextEntry)
SCRIPT_PAYLOAD(kScriptIntList, TIntList)
SCRIPT_PAYLOAD(kScriptFloatList, TFloatList)
SCRIPT_PAYLOAD(kScriptPointList, TPointList)
SCRIPT_PAYLOAD(kScriptRectList, TRectList)
SCRIPT_PAYLOAD(kScriptStringList, TStringList)
SCRIPT_PAYLOAD(kScriptPathList, TStringList)
SCRIPT_PAYLOAD(kScriptSpriteList, TSpriteList)
SCRIPT_PAYLOAD(kScriptObjectList, TObjectVector)
SCRIPT_PAYLOAD(kScriptTextList, TTextEntryList)
SCRIPT_PAYLOAD(kScriptBoolList, TBoolList)
#undef SCRIPT_PAYLOAD

template <int32_t K> using PayloadType = typename TScriptPayload<K>::Type;

namespace {

// Dispatch covers every value from kScriptString to kScriptBoolList, so each needs a
// SCRIPT_PAYLOAD line or the code does not compile. A heap kind placed outside this range would be
// neither freed nor copied by it.
constexpr int32_t kFirstHeapKind = kScriptString;
constexpr int32_t kHeapKindCount = kScriptBoolList - kScriptString + 1;

// Runs Op<kind>::Run(args...) for a heap kind; nothing for the others.
template <template <int32_t> class Op, int32_t... I, class... A>
void DispatchHeap(std::integer_sequence<int32_t, I...>, int32_t kind, A&&... args) {
    (void)((kind == I + kFirstHeapKind ? (Op<I + kFirstHeapKind>::Run(args...), true) : false) || ...);
}
// Turns the runtime kind into a template argument by testing it against each heap kind; the fold
// stops at the first match. The arguments go on as lvalues, so none is moved from on the way.
template <template <int32_t> class Op, class... A> void ForHeapKind(int32_t kind, A&&... args) {
    DispatchHeap<Op>(std::make_integer_sequence<int32_t, kHeapKindCount>(), kind, args...);
}

template <int32_t K> struct DeletePayload {
    // The cast back to the real type is what makes the right destructor run; a null payload is
    // harmless to delete.
    static void Run(void* payload) { delete static_cast<PayloadType<K>*>(payload); }
};

// Getters return references, so their fallback has to outlive the call; a static shared by all
// values does.
const wxString& EmptyText() {
    static const wxString empty;
    return empty;
}

template <class T> const T& EmptyOf() {
    static const T empty;
    return empty;
}

const TTextEntry& EmptyTextEntry() {
    static const TTextEntry empty = [] {
        TTextEntry entry;
        entry.language = -1;
        return entry;
    }();
    return empty;
}

// Turns "tespath:a/b" into "a/b" and leaves text without the prefix unchanged. Only one leading
// prefix is removed.
wxString WithoutPathPrefix(const wxString& text) {
    static const wxString prefix(L"tespath:");
    return text.StartsWith(prefix) ? text.Mid(static_cast<int>(prefix.Len())) : text;
}

} // namespace

// Dereferences the source pointer unchecked, so CopyTo asks HasPayload first. The copy is assigned
// into the target's own object, which is reused if it already has this kind.
template <int32_t K> struct CopyPayload {
    static void Run(const TScriptValue& from, TScriptValue& to) {
        to.Own<K>() = *static_cast<const PayloadType<K>*>(from.m_payload.heap);
    }
};

TScriptValue::TScriptValue(TScriptValue&& other) noexcept : m_kind(other.m_kind), m_payload(other.m_payload) {
    // The source gives up its kind and pointer, so that two values never own the same heap object.
    other.m_kind = kScriptNone;
    other.m_payload.heap = nullptr;
}

TScriptValue& TScriptValue::operator=(const TScriptValue& other) {
    other.CopyTo(*this);
    return *this;
}

TScriptValue& TScriptValue::operator=(TScriptValue&& other) noexcept {
    // Moving a value onto itself must do nothing, because Clear would drop the very payload about
    // to be taken over.
    if (this != &other) {
        Clear();
        m_kind = other.m_kind;
        m_payload = other.m_payload;
        other.m_kind = kScriptNone;
        other.m_payload.heap = nullptr;
    }
    return *this;
}

// Returns this value's object of kind K, ready to be written. An existing object of that kind is
// kept with its contents, which is what lets the appenders grow a list; otherwise the old value is
// cleared and a default object created. A heap kind with a null pointer is a valid state and gets
// its object here.
template <int32_t K> auto& TScriptValue::Own() {
    using T = PayloadType<K>;
    if (m_kind != K || !m_payload.heap) {
        Clear();
        m_kind = K;
        m_payload.heap = new T();
    }
    return *static_cast<T*>(m_payload.heap);
}

template <int32_t K, class V> void TScriptValue::SetHeap(const V& value) {
    Own<K>() = value;
}

template <int32_t K, class V> void TScriptValue::AppendHeap(const V& value) {
    Own<K>().push_back(value);
}

// Leaves m_kind and the pointer as they were, so the caller has to reset them afterwards. Kinds
// without a heap object are skipped by the dispatch.
void TScriptValue::FreePayload() {
    ForHeapKind<DeletePayload>(m_kind, m_payload.heap);
}

void TScriptValue::SetFloat(double value) {
    // Clearing comes before the new kind is set, since the old kind is needed to free the old
    // payload with its right type.
    Clear();
    m_kind = kScriptFloat;
    m_payload.number = value;
}
void TScriptValue::SetPoint(const wxPoint& value) {
    Clear();
    m_kind = kScriptPoint;
    m_payload.point = value;
}
void TScriptValue::SetRect(const TRect& value) {
    Clear();
    m_kind = kScriptRect;
    m_payload.rect = value;
}

void TScriptValue::SetString(const wxString& value) {
    SetHeap<kScriptString>(value);
}
void TScriptValue::SetPath(const wxString& value) {
    SetHeap<kScriptPath>(WithoutPathPrefix(value));
}
void TScriptValue::SetSprite(const TSprite& value) {
    SetHeap<kScriptSprite>(value);
}
void TScriptValue::SetObject(const TTesObjRef& value) {
    SetHeap<kScriptObject>(value);
}
void TScriptValue::SetObjectPtr(TTessarlineObject* object) {
    SetHeap<kScriptObject>(TTesObjRef::FromObject(object));
}
void TScriptValue::SetText(const TTextEntry& value) {
    SetHeap<kScriptText>(value);
}
void TScriptValue::SetIntList(const TIntList& value) {
    SetHeap<kScriptIntList>(value);
}
void TScriptValue::SetFloatList(const TFloatList& value) {
    SetHeap<kScriptFloatList>(value);
}
void TScriptValue::SetPointList(const TPointList& value) {
    SetHeap<kScriptPointList>(value);
}
void TScriptValue::SetRectList(const TRectList& value) {
    SetHeap<kScriptRectList>(value);
}
void TScriptValue::SetStringList(const TStringList& value) {
    SetHeap<kScriptStringList>(value);
}
// Entries are stored as given; the prefix is removed only by SetPath and AppendPath.
void TScriptValue::SetPathList(const TStringList& value) {
    SetHeap<kScriptPathList>(value);
}
void TScriptValue::SetSpriteList(const TSpriteList& value) {
    SetHeap<kScriptSpriteList>(value);
}
void TScriptValue::SetObjectList(const TObjectVector& value) {
    SetHeap<kScriptObjectList>(value);
}
void TScriptValue::SetTextList(const TTextEntryList& value) {
    SetHeap<kScriptTextList>(value);
}
void TScriptValue::SetBoolList(const TBoolList& value) {
    SetHeap<kScriptBoolList>(value);
}

// Appending to a value of another kind starts a new list: a value holding the integer 5 becomes
// the list {7} after AppendInt(7), and the 5 is gone.
void TScriptValue::AppendInt(int32_t value) {
    AppendHeap<kScriptIntList>(value);
}
void TScriptValue::AppendFloat(float value) {
    AppendHeap<kScriptFloatList>(value);
}
void TScriptValue::AppendPoint(const wxPoint& value) {
    AppendHeap<kScriptPointList>(value);
}
void TScriptValue::AppendRect(const TRect& value) {
    AppendHeap<kScriptRectList>(value);
}
void TScriptValue::AppendString(const wxString& value) {
    AppendHeap<kScriptStringList>(TUtf8String(value));
}
void TScriptValue::AppendPath(const wxString& value) {
    AppendHeap<kScriptPathList>(TUtf8String(WithoutPathPrefix(value)));
}
void TScriptValue::AppendSprite(const TSprite& value) {
    AppendHeap<kScriptSpriteList>(value);
}
void TScriptValue::AppendObject(const TTesObjRef& value) {
    AppendHeap<kScriptObjectList>(value);
}
void TScriptValue::AppendBool(bool value) {
    AppendHeap<kScriptBoolList>(value);
}

float TScriptValue::GetFloat() const {
    // The number is kept as a double and narrowed only here: a stored 16777217 reads as 16777216,
    // while GetDouble returns it exactly. An integer value gives 0 from both.
    return m_kind == kScriptFloat ? static_cast<float>(m_payload.number) : 0.0f;
}
double TScriptValue::GetDouble() const {
    return m_kind == kScriptFloat ? m_payload.number : 0.0;
}
wxPoint TScriptValue::GetPoint() const {
    // A stored point of (-1, -1) cannot be told from a value of another kind.
    return m_kind == kScriptPoint ? m_payload.point : wxPoint(-1, -1);
}
TRect TScriptValue::GetRect() const {
    return m_kind == kScriptRect ? m_payload.rect : TRect();
}
const wxString& TScriptValue::GetString() const {
    const wxString* text = Heap<wxString>(kScriptString);
    return text ? *text : EmptyText();
}
const wxString& TScriptValue::GetPath() const {
    const wxString* text = Heap<wxString>(kScriptPath);
    return text ? *text : EmptyText();
}
const TSprite& TScriptValue::GetSprite() const {
    const TSprite* sprite = Heap<TSprite>(kScriptSprite);
    return sprite ? *sprite : EmptyOf<TSprite>();
}
const TTextEntry& TScriptValue::GetText() const {
    const TTextEntry* text = Heap<TTextEntry>(kScriptText);
    return text ? *text : EmptyTextEntry();
}
TTesObjRef TScriptValue::GetObject() const {
    const TTesObjRef* object = Heap<TTesObjRef>(kScriptObject);
    return object ? *object : TTesObjRef();
}

#define SCRIPT_LIST_GETTER(name, kind)                                                                       \
    const PayloadType<kind>& TScriptValue::name() const {                                                    \
        const PayloadType<kind>* list = Heap<PayloadType<kind>>(kind);                                       \
        return list ? *list : EmptyOf<PayloadType<kind>>();                                                  \
    }
SCRIPT_LIST_GETTER(GetIntList, kScriptIntList)
SCRIPT_LIST_GETTER(GetFloatList, kScriptFloatList)
SCRIPT_LIST_GETTER(GetPointList, kScriptPointList)
SCRIPT_LIST_GETTER(GetRectList, kScriptRectList)
SCRIPT_LIST_GETTER(GetStringList, kScriptStringList)
SCRIPT_LIST_GETTER(GetPathList, kScriptPathList)
SCRIPT_LIST_GETTER(GetSpriteList, kScriptSpriteList)
SCRIPT_LIST_GETTER(GetObjectList, kScriptObjectList)
SCRIPT_LIST_GETTER(GetTextList, kScriptTextList)
SCRIPT_LIST_GETTER(GetBoolList, kScriptBoolList)
#undef SCRIPT_LIST_GETTER

bool TScriptValue::FloatToInt() {
    if (m_kind != kScriptFloat) return false;
    SetInt(TruncateToInt32(m_payload.number));
    return true;
}

bool TScriptValue::FloatListToIntList() {
    // A value of kind none counts as an empty list and becomes an empty integer list. Any other
    // kind is refused and left unchanged, even one that is an integer list already.
    if (m_kind != kScriptFloatList && m_kind != kScriptNone) return false;
    TIntList ints;
    for (float value : GetFloatList())
        ints.push_back(TruncateToInt32(value));
    // The integers are gathered aside because this call replaces the float list the loop was
    // reading.
    SetIntList(ints);
    return true;
}

bool TScriptValue::StringToObject() {
    // No value, or a string without an object, becomes a default reference and counts as success.
    if (m_kind == kScriptNone || (m_kind == kScriptString && !m_payload.heap)) {
        SetObject(TTesObjRef());
        return true;
    }
    if (m_kind != kScriptString) return false;
    const wxString& text = GetString();
    int table = 0, object = 0;
    // The text "(-2,-2)" asks the path root for any object, or gives a default reference without a
    // root. A pair such as "(3,7)" also scans as two numbers but fails the -2 tests and goes on to
    // the parser.
    if (std::swscanf(text.wc_str(), L"(%d,%d)", &table, &object) == 2 && table == -2 && object == -2) {
        TTessarline* root = GetObjectPathRoot();
        SetObject(root ? root->GetAnyObject() : TTesObjRef());
        return true;
    }
    TTesObjRef resolved;
    // On failure the value keeps its string. The text refers into that string, so SetObject may
    // replace it only after parsing.
    if (!ParseObjectReference(text, resolved, true)) return false;
    SetObject(resolved);
    return true;
}

bool TScriptValue::StringListToObjectList() {
    if (m_kind == kScriptNone || (m_kind == kScriptStringList && !m_payload.heap)) {
        SetObjectList(TObjectVector());
        return true;
    }
    if (m_kind != kScriptStringList) return false;
    TObjectVector objects;
    for (const TUtf8String& text : GetStringList()) {
        TTesObjRef resolved;
        // All or nothing: if the second of three entries does not parse, the value stays the
        // string list it was.
        if (!ParseObjectReference(text.ToWx(), resolved, true)) return false;
        objects.push_back(resolved);
    }
    SetObjectList(objects);
    return true;
}

void TScriptValue::CopyTo(TScriptValue& target) const {
    // SetPoint and SetRect would otherwise receive a reference into the payload they clear before
    // reading it.
    if (this == &target) return;
    switch (m_kind) {
    case kScriptBool:
        target.SetBool(m_payload.boolean);
        return;
    case kScriptInt:
        target.SetInt(m_payload.integer);
        return;
    case kScriptFloat:
        target.SetFloat(m_payload.number);
        return;
    case kScriptPoint:
        target.SetPoint(m_payload.point);
        return;
    case kScriptRect:
        target.SetRect(m_payload.rect);
        return;
    default:
        break;
    }
    // Kind none and a heap kind without an object have nothing to duplicate, so only the kind is
    // handed to the target.
    if (HasPayload())
        ForHeapKind<CopyPayload>(m_kind, *this, target);
    else
        target.Reset(m_kind);
}
