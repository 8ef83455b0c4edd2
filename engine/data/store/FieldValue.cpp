/*
 * Gives stored field values their type-dependent behaviour. A value lives in a raw memory slot,
 * and a numeric type code selects the C++ type the slot is read as, so the same code has to be
 * used from InitValue through to DestroyValue. Between those two calls the value can be reset,
 * assigned, swapped, compared, parsed, printed and written. Functions that accept a null slot
 * reach it through the As...Value accessors, which hand out a shared static fallback. Links need
 * extra care, because the root keeps back references to their targets that must match the slots.
 */
#include "data/store/FieldValue.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "data/store/TProjectFileWriter.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "platform/Log.h"
#include "platform/wxString.h"

// GetValueSize returns these sizes as plain numbers. A type that grew past its slot would
// overwrite the field behind it, so the build stops here first. Sprites and bool lists may be
// smaller than their slots.
static_assert(sizeof(TUtf8String) == 16, "string slots are 16 bytes");
static_assert(sizeof(TRectList) == 24 && sizeof(TLinkList) == 24, "list slots are 24 bytes");
static_assert(sizeof(TSprite) <= 64, "sprite slots are 64 bytes");
static_assert(sizeof(TLink) == 12, "link slots are 12 bytes");
static_assert(sizeof(TBoolList) <= 40, "bool list slots are 40 bytes");

namespace {

// An unchecked cast: the slot must be non-null and already hold a live T. Code that may meet a
// null slot uses View or the As...Value accessors.
template <class T> T& As(void* slot) {
    return *static_cast<T*>(slot);
}
template <class T> const T& As(const void* slot) {
    return *static_cast<const T*>(slot);
}

// Builds a T in place without allocating the slot itself. The slot must hold no live value, since
// the old one would not be destroyed and its buffer would be lost.
template <class T> void Construct(void* slot) {
    new (slot) T();
}
// Ends the value but leaves the slot's memory to its owner. The slot must be constructed again
// before further use.
template <class T> void Destroy(void* slot) {
    static_cast<T*>(slot)->~T();
}

// The level is tested first, so a failed lookup costs no formatting when such messages are
// switched off.
void LogNull(const wchar_t* what) {
    if (GetLogLevel() > 1) Log(2, L"value for %s is NULL", what);
}

// The fallback of a failed lookup, fresh on every call.
template <class T> T* Fallback(const wchar_t* what, T empty = T()) {
    // There is one static per C++ type, so two failed lookups of the same type return the same
    // address. Callers can write through it, which is why it is overwritten each time.
    static T value;
    LogNull(what);
    value = empty;
    return &value;
}

// Compares position by position, so the same elements in another order make a different list.
template <class T> bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

bool SameStrings(const TStringList& a, const TStringList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].Equals(b[i])) return false;
    return true;
}

// A list that holds a NaN is unequal even to itself, while 0.0f and -0.0f do match.
bool SameFloats(const TFloatList& a, const TFloatList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) // a NaN never matches
            return false;
    return true;
}

// Link lists are collections: each link of one list is matched with a
// distinct equal link of the other, so the test is symmetric and counts
// repeats. Link equality is an equivalence, so greedy matching is exact.
bool SameLinks(const TLinkList& a, const TLinkList& b) {
    if (a.size() != b.size()) return false;
    // Marks links of b that already have a partner. With lists A, A, B and A, B, B, the second A
    // finds the one A of b taken, runs to the end and the result is false. Without the marks both
    // would match it.
    std::vector<bool> used(b.size());
    for (const TLink& link : a) {
        size_t i = 0;
        while (i < b.size() && (used[i] || !link.Equals(b[i])))
            ++i;
        if (i == b.size()) return false;
        used[i] = true;
    }
    return true;
}

// Both pointers must be non-null and hold values of the given type. An unknown type is never
// equal, not even to itself.
bool Equal(uint32_t type, const void* a, const void* b) {
    switch (type) {
    case kTypeBool:
        return As<bool>(a) == As<bool>(b);
    case kTypeInt:
        return As<int32_t>(a) == As<int32_t>(b);
    case kTypeString:
    case kTypePath:
        return As<TUtf8String>(a).Equals(As<TUtf8String>(b));
    case kTypeFloat:
        return As<float>(a) == As<float>(b);
    case kTypeRectList:
        return SameList(As<TRectList>(a), As<TRectList>(b));
    case kTypeSpriteList:
        return SameList(As<TSpriteList>(a), As<TSpriteList>(b));
    case kTypePointList:
        return SameList(As<TPointList>(a), As<TPointList>(b));
    case kTypeStringList:
    case kTypePathList:
        return SameStrings(As<TStringList>(a), As<TStringList>(b));
    case kTypeIntList:
        return As<TIntList>(a) == As<TIntList>(b);
    case kTypeFloatList:
        return SameFloats(As<TFloatList>(a), As<TFloatList>(b));
    case kTypePoint:
        return As<wxPoint>(a) == As<wxPoint>(b);
    case kTypeRect:
        return As<TRect>(a) == As<TRect>(b);
    case kTypeSprite:
        return As<TSprite>(a) == As<TSprite>(b);
    case kTypeLink:
        return As<TLink>(a).Equals(As<TLink>(b));
    case kTypeLinkList:
        return SameLinks(As<TLinkList>(a), As<TLinkList>(b));
    case kTypeRecordList:
        return SameList(As<TRecordList>(a), As<TRecordList>(b));
    case kTypeBoolList:
        return As<TBoolList>(a) == As<TBoolList>(b);
    default:
        return false;
    }
}

// The typed view of a slot that may be null, as an untyped pointer.
void* View(uint32_t type, void* slot) {
    // A null slot gives the fallback for its type, so for a known type the result can be read
    // without a test. Only an unknown type gives null.
    switch (type) {
    case kTypeBool:
        return AsBoolValue(slot);
    case kTypeInt:
        return AsIntValue(slot);
    case kTypeString:
        return AsStringValue(slot);
    case kTypePath:
        return AsPathValue(slot);
    case kTypeFloat:
        return AsFloatValue(slot);
    case kTypeRectList:
        return AsRectListValue(slot);
    case kTypeSpriteList:
        return AsSpriteListValue(slot);
    case kTypePointList:
        return AsPointListValue(slot);
    case kTypeStringList:
        return AsStringListValue(slot);
    case kTypeIntList:
        return AsIntListValue(slot);
    case kTypePathList:
        return AsPathListValue(slot);
    case kTypeFloatList:
        return AsFloatListValue(slot);
    case kTypePoint:
        return AsPointValue(slot);
    case kTypeRect:
        return AsRectValue(slot);
    case kTypeSprite:
        return AsSpriteValue(slot);
    case kTypeLink:
        return AsLinkValue(slot);
    case kTypeLinkList:
        return AsLinkListValue(slot);
    case kTypeRecordList:
        return AsRecordListValue(slot);
    case kTypeBoolList:
        return AsBoolListValue(slot);
    default:
        return nullptr;
    }
}

// The const_cast lets one switch serve both overloads. The accessors themselves do not change a
// slot that is present.
const void* View(uint32_t type, const void* slot) {
    return View(type, const_cast<void*>(slot));
}

// Puts the separator between elements only, so an empty list gives an empty text and a single
// element stands alone.
template <class T, class F> wxString Join(const std::vector<T>& list, const wchar_t* separator, F toText) {
    wxString text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += separator;
        text += toText(list[i]);
    }
    return text;
}

// Prints two corners, not a position and a size. Inside a list the corners get parentheses,
// because the comma there also separates the rectangles.
wxString RectText(const TRect& r, bool inList) {
    const wchar_t* format = inList ? L"(%d,%d)-(%d,%d)" : L"%d,%d-%d,%d";
    return wxString::Format(format, r.x, r.y, r.GetRight(), r.GetBottom());
}

// Tells two cases apart: a link without a target reads [empty], while a target that cannot be
// resolved, for want of a root or of the object, gives an empty text.
wxString LinkTargetName(const TLink& link, TTessarline* root) {
    if (link.target.IsEmpty()) return wxString::FromCStr("[empty]");
    TTessarlineObject* object = root ? root->FindObject(link.target) : nullptr;
    return object ? object->GetName().ToWx() : wxString();
}

// Gives the root whose back references have to be maintained, or null if there is nothing to
// maintain: no owner, an emptied owner, no root, or a root that is being cleared as a whole.
TTessarline* LiveRoot(TTessarlineObject* owner) {
    // A removed object may outlive its root: it has no bookkeeping left.
    if (!owner || owner->IsEmpty()) return nullptr;
    TTessarline* root = owner->GetRoot();
    return root && !root->IsClearing() ? root : nullptr;
}

// Owning links are passed over. For the others the entry is named by owner, target and field id
// together, so a link to the same target from another field is a separate entry.
void DropBackReference(TTessarline* root, TTessarlineObject* owner, const TLink& link) {
    if (!link.IsOwning()) root->RemoveBackReference(owner->GetRef(), link.target, link.fieldId);
}

} // namespace

// The table is indexed by type code, so its order must follow the codes. Codes 5 and 19 have no
// slot and give 0, as does any code from 21 on. A further type needs a new entry, a larger array
// and a larger bound.
size_t GetValueSize(uint32_t type) {
    static const uint8_t sizes[21] = {1,  4,  16, 16, 4,  0,  24, 24, 24, 24, 24,
                                      24, 24, 8,  16, 64, 12, 24, 24, 0,  40};
    return type < 21 ? sizes[type] : 0;
}

// Values built from four-byte numbers need 4; those holding strings or lists get 8. A link has to
// stay at 4 because its 12 bytes are no multiple of 8. Codes without a slot give 1, which is still
// a valid alignment.
size_t GetValueAlignment(uint32_t type) {
    switch (type) {
    case kTypeBool:
        return 1;
    case kTypeInt:
    case kTypeFloat:
    case kTypePoint:
    case kTypeRect:
    case kTypeLink:
        return 4;
    default:
        return GetValueSize(type) ? 8 : 1;
    }
}

// Expects raw memory: strings, lists and links are constructed in place, so calling this on a live
// value would lose what it owns. ResetValue is the function for a slot already in use.
void InitValue(uint32_t type, void* slot) {
    switch (type) {
    case kTypeBool:
        As<bool>(slot) = false;
        break;
    case kTypeInt:
        // An unset int or float is -1, not 0. ResetValue writes the same numbers, so a fresh field
        // and a reset one compare equal.
        As<int32_t>(slot) = -1;
        break;
    case kTypeString:
    case kTypePath:
        Construct<TUtf8String>(slot);
        break;
    case kTypeFloat:
        As<float>(slot) = -1.0f;
        break;
    case kTypeRectList:
        Construct<TRectList>(slot);
        break;
    case kTypeSpriteList:
        Construct<TSpriteList>(slot);
        break;
    case kTypePointList:
        Construct<TPointList>(slot);
        break;
    case kTypeStringList:
    case kTypePathList:
        Construct<TStringList>(slot);
        break;
    case kTypeIntList:
        Construct<TIntList>(slot);
        break;
    case kTypeFloatList:
        Construct<TFloatList>(slot);
        break;
    case kTypePoint:
        Construct<wxPoint>(slot);
        break;
    case kTypeRect:
        Construct<TRect>(slot);
        break;
    case kTypeSprite:
        Construct<TSprite>(slot);
        break;
    case kTypeLink:
        Construct<TLink>(slot);
        break;
    case kTypeLinkList:
        Construct<TLinkList>(slot);
        break;
    case kTypeRecordList:
        Construct<TRecordList>(slot);
        break;
    case kTypeBoolList:
        Construct<TBoolList>(slot);
        break;
    default:
        break;
    }
}

// Ends the value and, for links, takes its back references out of the root's index. The slot must
// not be null, but the owner may be, in which case only the value itself is destroyed. Types that
// fall to the default own nothing and need no destructor call.
void DestroyValue(uint32_t type, void* slot, TTessarlineObject* owner) {
    switch (type) {
    case kTypeString:
    case kTypePath:
        Destroy<TUtf8String>(slot);
        break;
    case kTypeRectList:
        Destroy<TRectList>(slot);
        break;
    case kTypeSpriteList:
        Destroy<TSpriteList>(slot);
        break;
    case kTypePointList:
        Destroy<TPointList>(slot);
        break;
    case kTypeStringList:
    case kTypePathList:
        Destroy<TStringList>(slot);
        break;
    case kTypeIntList:
        Destroy<TIntList>(slot);
        break;
    case kTypeFloatList:
        Destroy<TFloatList>(slot);
        break;
    case kTypeSprite:
        Destroy<TSprite>(slot);
        break;
    case kTypeLink:
        // The index entry is named by the link's own target and field id, so it has to go before
        // the link is destroyed. An empty target has no entry to remove.
        if (TTessarline* root = LiveRoot(owner); root && !As<TLink>(slot).target.IsEmpty())
            DropBackReference(root, owner, As<TLink>(slot));
        Destroy<TLink>(slot);
        break;
    case kTypeLinkList:
        // The root is looked up once for the whole list. The entries are then dropped one by one
        // while the list still exists.
        if (TTessarline* root = LiveRoot(owner))
            for (const TLink& link : As<TLinkList>(slot))
                DropBackReference(root, owner, link);
        Destroy<TLinkList>(slot);
        break;
    case kTypeRecordList:
        Destroy<TRecordList>(slot);
        break;
    case kTypeBoolList:
        Destroy<TBoolList>(slot);
        break;
    default:
        break;
    }
}

// Empties a live value without ending it, so the slot stays usable. With a null slot the write
// lands in the fallback and has no lasting effect. There is no owner here, so back references of
// links are left untouched and remain the caller's task.
void ResetValue(uint32_t type, void* slot) {
    void* v = View(type, slot);
    switch (type) {
    case kTypeBool:
        As<bool>(v) = false;
        break;
    case kTypeInt:
        As<int32_t>(v) = -1;
        break;
    case kTypeString:
    case kTypePath:
        As<TUtf8String>(v).Clear();
        break;
    case kTypeFloat:
        As<float>(v) = -1.0f;
        break;
    case kTypeRectList:
        As<TRectList>(v).clear();
        break;
    case kTypeSpriteList:
        As<TSpriteList>(v).clear();
        break;
    case kTypePointList:
        As<TPointList>(v).clear();
        break;
    case kTypeStringList:
    case kTypePathList:
        As<TStringList>(v).clear();
        break;
    case kTypeIntList:
        As<TIntList>(v).clear();
        break;
    case kTypeFloatList:
        As<TFloatList>(v).clear();
        break;
    case kTypePoint:
        As<wxPoint>(v) = wxPoint(-1, -1);
        break;
    case kTypeRect:
        As<TRect>(v) = TRect(-1, -1, -1, -1);
        break;
    case kTypeSprite:
        As<TSprite>(v).Clear();
        break;
    case kTypeLink:
        As<TLink>(v).Reset();
        break;
    case kTypeLinkList:
        As<TLinkList>(v).clear();
        break;
    case kTypeRecordList:
        As<TRecordList>(v).clear();
        break;
    case kTypeBoolList:
        As<TBoolList>(v).clear();
        break;
    default:
        break;
    }
}

// Copies the value, so slot and source stay independent. A null slot sends the copy to the
// fallback, but the source is read directly and must be a live value of the same type.
void AssignValue(uint32_t type, void* slot, const void* source) {
    void* v = View(type, slot);
    switch (type) {
    case kTypeBool:
        As<bool>(v) = As<bool>(source);
        break;
    case kTypeInt:
        As<int32_t>(v) = As<int32_t>(source);
        break;
    case kTypeString:
    case kTypePath:
        As<TUtf8String>(v).Assign(As<TUtf8String>(source));
        break;
    case kTypeFloat:
        As<float>(v) = As<float>(source);
        break;
    case kTypeRectList:
        As<TRectList>(v) = As<TRectList>(source);
        break;
    case kTypeSpriteList:
        As<TSpriteList>(v) = As<TSpriteList>(source);
        break;
    case kTypePointList:
        As<TPointList>(v) = As<TPointList>(source);
        break;
    case kTypeStringList:
    case kTypePathList:
        As<TStringList>(v) = As<TStringList>(source);
        break;
    case kTypeIntList:
        As<TIntList>(v) = As<TIntList>(source);
        break;
    case kTypeFloatList:
        As<TFloatList>(v) = As<TFloatList>(source);
        break;
    case kTypePoint:
        As<wxPoint>(v) = As<wxPoint>(source);
        break;
    case kTypeRect:
        As<TRect>(v) = As<TRect>(source);
        break;
    case kTypeSprite:
        As<TSprite>(v) = As<TSprite>(source);
        break;
    case kTypeRecordList:
        As<TRecordList>(v) = As<TRecordList>(source);
        break;
    case kTypeBoolList:
        As<TBoolList>(v) = As<TBoolList>(source);
        break;
    default:
        break; // links keep the back-reference index in step elsewhere
    }
}

// Both slots must be present and live, since no fallback is used here. Lists exchange their
// buffers, so the cost does not depend on their length.
void SwapValues(uint32_t type, void* a, void* b) {
    switch (type) {
    case kTypeBool:
        std::swap(As<bool>(a), As<bool>(b));
        break;
    case kTypeInt:
        std::swap(As<int32_t>(a), As<int32_t>(b));
        break;
    case kTypeFloat:
        std::swap(As<float>(a), As<float>(b));
        break;
    case kTypeString:
    case kTypePath:
        std::swap(As<TUtf8String>(a), As<TUtf8String>(b));
        break;
    case kTypeRectList:
        As<TRectList>(a).swap(As<TRectList>(b));
        break;
    case kTypeSpriteList:
        As<TSpriteList>(a).swap(As<TSpriteList>(b));
        break;
    case kTypePointList:
        As<TPointList>(a).swap(As<TPointList>(b));
        break;
    case kTypeStringList:
    case kTypePathList:
        As<TStringList>(a).swap(As<TStringList>(b));
        break;
    case kTypeIntList:
        As<TIntList>(a).swap(As<TIntList>(b));
        break;
    case kTypeFloatList:
        As<TFloatList>(a).swap(As<TFloatList>(b));
        break;
    case kTypePoint:
        std::swap(As<wxPoint>(a), As<wxPoint>(b));
        break;
    case kTypeRect:
        std::swap(As<TRect>(a), As<TRect>(b));
        break;
    // The sprite is exchanged member by member. A member added to TSprite has to be added here as
    // well, or it would stay behind in its old slot.
    case kTypeSprite: {
        TSprite& x = As<TSprite>(a);
        TSprite& y = As<TSprite>(b);
        std::swap(x.path, y.path);
        std::swap(x.name, y.name);
        std::swap(x.position, y.position);
        std::swap(x.pause, y.pause);
        break;
    }
    // Only the contents change places. The back-reference index learns nothing of it, so a swap
    // between slots of different owners has to be matched there by the caller.
    case kTypeLink:
        std::swap(As<TLink>(a), As<TLink>(b));
        break;
    case kTypeLinkList:
        As<TLinkList>(a).swap(As<TLinkList>(b));
        break;
    case kTypeRecordList:
        As<TRecordList>(a).swap(As<TRecordList>(b));
        break;
    case kTypeBoolList:
        As<TBoolList>(a).swap(As<TBoolList>(b));
        break;
    default:
        break;
    }
}

// Tests for equality and gives no order: any difference is -1, whichever side is greater, so the
// result cannot drive a sort. Two null slots of a known type share one fallback and are equal. A
// null int slot reads 0 and so differs from a freshly initialised one at -1.
int CompareValues(uint32_t type, const void* a, const void* b) {
    const void* va = View(type, a);
    const void* vb = View(type, b);
    return va && vb && Equal(type, va, vb) ? 0 : -1;
}

// The slot may be null and then counts as its fallback, but the value is read directly and must be
// a live value of the type. A null bool slot, for example, equals false.
int CompareWithValue(uint32_t type, const void* slot, const void* value) {
    const void* v = View(type, slot);
    return v && Equal(type, v, value) ? 0 : -1;
}

// The path stands between single quotes, so quotes inside it are escaped first. A path it's.png at
// 1,2 with pause 5 gives {path='it\'s.png',position={x=1,y=2},pause=5}. The sprite's name is left
// out.
wxString SpriteToString(const TSprite& sprite) {
    wxString path = sprite.path.ToWx();
    path.Replace(wxString::FromCStr("'"), wxString::FromCStr("\\'"), true);
    return wxString::Format(L"{path='%s',position={x=%d,y=%d},pause=%d}", path.wc_str(), sprite.position.x,
                            sprite.position.y, sprite.pause);
}

// Makes a text for display, not for reading back. The root is needed only to turn link targets
// into names. Record lists and unknown types give an empty text.
wxString ValueToText(uint32_t type, const void* slot, TTessarline* root) {
    const void* v = View(type, slot);
    const wchar_t* comma = L", ";
    switch (type) {
    case kTypeBool:
        return wxString::FromCStr(As<bool>(v) ? "true" : "false");
    case kTypeInt:
        return wxString::Format(L"%d", As<int32_t>(v));
    case kTypeString:
    case kTypePath:
        return As<TUtf8String>(v).ToWx();
    // A single float prints with six decimals and floats in a list with two, so 1.5 reads 1.500000
    // here and 1.50 there.
    case kTypeFloat:
        return wxString::Format(L"%f", static_cast<double>(As<float>(v)));
    case kTypeRectList:
        return Join(As<TRectList>(v), comma, [](const TRect& r) { return RectText(r, true); });
    case kTypeSpriteList:
        return Join(As<TSpriteList>(v), comma, SpriteToString);
    case kTypePointList:
        return Join(As<TPointList>(v), comma,
                    [](const wxPoint& p) { return wxString::Format(L"(%d,%d)", p.x, p.y); });
    case kTypeStringList:
    case kTypePathList:
        return Join(As<TStringList>(v), comma, [](const TUtf8String& s) { return s.ToWx(); });
    case kTypeIntList:
        return Join(As<TIntList>(v), comma, [](int32_t i) { return wxString::Format(L"%d", i); });
    case kTypeFloatList:
        return Join(As<TFloatList>(v), comma,
                    [](float f) { return wxString::Format(L"%.2f", static_cast<double>(f)); });
    case kTypePoint:
        return wxString::Format(L"%d,%d", As<wxPoint>(v).x, As<wxPoint>(v).y);
    case kTypeRect:
        return RectText(As<TRect>(v), false);
    case kTypeSprite:
        return SpriteToString(As<TSprite>(v));
    case kTypeLink: {
        const TLink& link = As<TLink>(v);
        // The any test comes first, because such a link is shown by that mark and not by whatever
        // its target holds.
        return link.IsAny() ? wxString::FromCStr("[any]") : LinkTargetName(link, root);
    }
    case kTypeLinkList:
        // Names may contain commas, and a line break keeps the entries apart.
        return Join(As<TLinkList>(v), L"\n", [root](const TLink& l) { return LinkTargetName(l, root); });
    case kTypeBoolList:
        return Join(As<TBoolList>(v), comma, [](bool b) { return wxString::FromCStr(b ? "true" : "false"); });
    default:
        return wxString();
    }
}

// Accepts exactly one character, so t and T are true while the full word true, an empty range and
// anything else are false.
bool IsLetterT(const char* begin, const char* end) {
    return end - begin == 1 && (*begin == 't' || *begin == 'T');
}

// The range has no terminator, so it is copied into a string for strtod. Text that does not start
// with a number gives 0, anything after the number is ignored, and the decimal point follows the C
// locale.
float ParseFloatRange(const char* begin, const char* end) {
    std::string text(begin, end);
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// Reads a value from the characters from begin up to, but not including, end. The types handled
// are the ones WriteValueAttribute writes. With a null slot the result goes to the fallback and is
// lost.
void ParseFieldValue(const char* begin, const char* end, uint32_t type, void* slot) {
    switch (type) {
    case kTypeBool:
        *AsBoolValue(slot) = IsLetterT(begin, end);
        break;
    // The copy supplies the terminating zero at which ParseDecimal stops. An empty range gives 0,
    // not the -1 of an unset field.
    case kTypeInt:
        *AsIntValue(slot) = ParseDecimal(std::string(begin, end).c_str());
        break;
    case kTypeString:
        AsStringValue(slot)->AssignRange(begin, end);
        break;
    case kTypePath: {
        TUtf8String* path = AsPathValue(slot);
        path->AssignRange(begin, end);
        // Paths are kept with forward slashes, so images\a.png and images/a.png become equal
        // values. The conversion reads its first character at once, hence the test that there is
        // text.
        if (path->HasText()) BackslashesToSlashes(path->Data());
        break;
    }
    case kTypeFloat:
        *AsFloatValue(slot) = ParseFloatRange(begin, end);
        break;
    default:
        break; // built from child elements by the loaders
    }
}

// Covers the types that fit into one attribute. The others are ignored here and belong to
// WriteValueElement, so the two functions share the types between them without overlap.
void WriteValueAttribute(TProjectFileWriter& writer, uint32_t type, int32_t fieldId, const void* slot) {
    // The accessors take a mutable pointer. The cast serves that signature, and the value is only
    // read.
    void* s = const_cast<void*>(slot);
    switch (type) {
    case kTypeInt:
        writer.WriteAttribute(fieldId, *AsIntValue(s));
        break;
    case kTypeFloat:
        writer.WriteFloatAttribute(fieldId, *AsFloatValue(s));
        break;
    case kTypeBool:
        writer.WriteBoolAttribute(fieldId, *AsBoolValue(s));
        break;
    case kTypeString:
        writer.WriteTextAttribute(fieldId, *AsStringValue(s));
        break;
    case kTypePath:
        writer.WriteTextAttribute(fieldId, *AsPathValue(s));
        break;
    default:
        break;
    }
}

// Writes the types that need an element of their own. The result is true even for a type that is
// skipped, so it does not tell whether anything was written.
bool WriteValueElement(TProjectFileWriter& writer, uint32_t type, int32_t fieldId, const void* slot) {
    void* s = const_cast<void*>(slot);
    switch (type) {
    case kTypePoint:
        writer.WritePoint(fieldId, *AsPointValue(s));
        break;
    case kTypeRect:
        writer.WriteRect(fieldId, *AsRectValue(s));
        break;
    case kTypeSprite:
        writer.WriteSprite(fieldId, *AsSpriteValue(s));
        break;
    case kTypeRectList:
        writer.WriteRectList(fieldId, *AsRectListValue(s));
        break;
    case kTypeSpriteList:
        writer.WriteSpriteList(fieldId, *AsSpriteListValue(s));
        break;
    case kTypeStringList:
        writer.WriteStringList(fieldId, *AsStringListValue(s));
        break;
    case kTypePathList:
        writer.WriteStringList(fieldId, *AsPathListValue(s));
        break;
    case kTypePointList:
        writer.WritePointList(fieldId, *AsPointListValue(s));
        break;
    case kTypeIntList:
        writer.WriteIntList(fieldId, *AsIntListValue(s));
        break;
    case kTypeFloatList:
        writer.WriteFloatList(fieldId, *AsFloatListValue(s));
        break;
    case kTypeRecordList:
        writer.WriteTextRecordList(fieldId, *AsRecordListValue(s));
        break;
    case kTypeBoolList:
        writer.WriteBoolList(fieldId, *AsBoolListValue(s));
        break;
    // Links and link lists are written by TLink's own code, unlike the other types, which the
    // writer handles.
    case kTypeLink:
        AsLinkValue(s)->WriteElement(writer, fieldId);
        break;
    case kTypeLinkList:
        TLink::WriteListElement(writer, fieldId, *AsLinkListValue(s));
        break;
    default:
        break;
    }
    return true;
}

// Counts the content a value holds beyond its own slot, so plain numbers, points, rectangles and
// single links give 0. Lists count the elements in use, not the capacity they have reserved.
size_t GetValueMemorySize(uint32_t type, const void* slot) {
    const void* v = View(type, slot);
    // The sizeof does not evaluate list[0], so an empty list is never read and gives 0.
    auto bytes = [](const auto& list) { return list.size() * sizeof(list[0]); };
    switch (type) {
    case kTypeString:
    case kTypePath:
        return static_cast<size_t>(As<TUtf8String>(v).GetSize());
    case kTypeRectList:
        return bytes(As<TRectList>(v));
    case kTypePointList:
        return bytes(As<TPointList>(v));
    case kTypeIntList:
        return bytes(As<TIntList>(v));
    case kTypeFloatList:
        return bytes(As<TFloatList>(v));
    case kTypeLinkList:
        return bytes(As<TLinkList>(v));
    case kTypeSprite:
        return As<TSprite>(v).path.GetSize() + As<TSprite>(v).name.GetSize();
    case kTypeSpriteList: {
        // Each element adds its 64-byte slot to its strings. Two sprites whose path and name
        // report 10 and 5 make 2 * (64 + 15) = 158.
        size_t sum = 0;
        for (const TSprite& s : As<TSpriteList>(v))
            sum += 64 + s.path.GetSize() + s.name.GetSize();
        return sum;
    }
    case kTypeStringList:
    case kTypePathList: {
        // The 16 is the size of the string object itself, which lies in the list's buffer and so
        // counts in addition to the characters.
        size_t sum = 0;
        for (const TUtf8String& s : As<TStringList>(v))
            sum += 16 + s.GetSize();
        return sum;
    }
    case kTypeRecordList: {
        // The records' fixed part is counted for the whole list first; the loop adds the two
        // strings of each record.
        size_t sum = bytes(As<TRecordList>(v));
        for (const TTextRecord& r : As<TRecordList>(v))
            sum += r.text.GetSize() + r.sound.GetSize();
        return sum;
    }
    case kTypeBoolList:
        return As<TBoolList>(v).size();
    default:
        return 0;
    }
}

// Returns the slot itself or, for null, a logged fallback that reads false. The fallback is
// shared, so its pointer should not be kept: the next failed lookup of the type resets what it
// points to.
bool* AsBoolValue(void* slot) {
    return slot ? static_cast<bool*>(slot) : Fallback<bool>(L"bool", false);
}
// The fallback is 0, whereas an initialised but unset slot holds -1, so the two cases can be told
// apart.
int32_t* AsIntValue(void* slot) {
    return slot ? static_cast<int32_t*>(slot) : Fallback<int32_t>(L"int", 0);
}
float* AsFloatValue(void* slot) {
    return slot ? static_cast<float*>(slot) : Fallback<float>(L"float", 0.0f);
}
wxPoint* AsPointValue(void* slot) {
    return slot ? static_cast<wxPoint*>(slot) : Fallback<wxPoint>(L"point");
}
TRect* AsRectValue(void* slot) {
    return slot ? static_cast<TRect*>(slot) : Fallback<TRect>(L"rect");
}
TSprite* AsSpriteValue(void* slot) {
    return slot ? static_cast<TSprite*>(slot) : Fallback<TSprite>(L"sprite");
}
TLink* AsLinkValue(void* slot) {
    return slot ? static_cast<TLink*>(slot) : Fallback<TLink>(L"TLink");
}

// Strings are cleared rather than assigned so a failed read allocates nothing.
TUtf8String* AsStringValue(void* slot) {
    if (slot) return static_cast<TUtf8String*>(slot);
    static TUtf8String value;
    LogNull(L"string");
    value.Clear();
    return &value;
}

// Strings and paths have the same C++ type but separate statics here, so a failed path lookup does
// not clear a string fallback still in use.
TUtf8String* AsPathValue(void* slot) {
    if (slot) return static_cast<TUtf8String*>(slot);
    static TUtf8String value;
    LogNull(L"path");
    value.Clear();
    return &value;
}

// One static per list type. Clearing removes whatever an earlier caller put in, but with
// std::vector it keeps the buffer, so a repeated failure does not allocate.
template <class L> static L* ListFallback(void* slot) {
    if (slot) return static_cast<L*>(slot);
    static L value;
    LogNull(L"list");
    value.clear();
    return &value;
}

TRectList* AsRectListValue(void* slot) {
    return ListFallback<TRectList>(slot);
}
TSpriteList* AsSpriteListValue(void* slot) {
    return ListFallback<TSpriteList>(slot);
}
TPointList* AsPointListValue(void* slot) {
    return ListFallback<TPointList>(slot);
}
TStringList* AsStringListValue(void* slot) {
    return ListFallback<TStringList>(slot);
}
TIntList* AsIntListValue(void* slot) {
    return ListFallback<TIntList>(slot);
}
// Path lists and string lists are the same C++ type and therefore share one fallback, unlike
// single paths and strings.
TStringList* AsPathListValue(void* slot) {
    return ListFallback<TStringList>(slot);
}
TFloatList* AsFloatListValue(void* slot) {
    return ListFallback<TFloatList>(slot);
}
TLinkList* AsLinkListValue(void* slot) {
    return ListFallback<TLinkList>(slot);
}
TRecordList* AsRecordListValue(void* slot) {
    return ListFallback<TRecordList>(slot);
}
TBoolList* AsBoolListValue(void* slot) {
    return ListFallback<TBoolList>(slot);
}

// Expects a terminated, non-null text of digits with an optional leading minus; a plus is not
// taken as a sign, and an empty text gives 0. For -12 the loop builds 1, then 12, and the sign
// makes it -12.
int32_t ParseDecimal(const char* text) {
    bool negative = *text == '-';
    if (negative) ++text;
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined. 4294967297
    // is 2^32 + 1 and gives 1, and -2147483648 comes out exactly although its positive counterpart
    // does not fit an int32_t.
    uint32_t value = 0;
    for (; *text; ++text)
        value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(*text) - 48);
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// Works in place and keeps the length, so the text must be writable and terminated. Going byte by
// byte is fine for UTF-8, because a backslash byte does not occur inside a multi-byte character.
void BackslashesToSlashes(char* text) {
    for (; *text; ++text)
        if (*text == '\\') *text = '/';
}
