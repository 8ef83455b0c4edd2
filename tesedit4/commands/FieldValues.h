// Field values as the value commands keep them for undo: one slot per kind
// (the schema's field type codes), read from and written to an object, and
// single elements of list fields.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TObjectId.h"
#include "data/store/TSprite.h"
#include "platform/TUtf8String.h"

class TTesObjRef;
class wxString;

enum TFieldKind : int32_t {
    kBool = 0,
    kInt = 1,
    kString = 2,
    kPath = 3,
    kFloat = 4,
    kRectList = 6,
    kSpriteList = 7,
    kPointList = 8,
    kStringList = 9,
    kIntList = 10,
    kPathList = 11,
    kFloatList = 12,
    kPoint = 13,
    kRect = 14,
    kSprite = 15,
    kLink = 16,
    kLinkList = 17,
    kRecordList = 18,
    // One element of a text record list; no field has this type.
    kRecord = 19,
    kBoolList = 20,
};

// The kinds few edits write, kept apart from the rest and made on first use:
// the value of an edit of a number, a text or a link stays small, and so
// does every queued command holding one.
struct TCommandFieldLists {
    TSprite sprite;
    TTextRecord record;
    TBoolList bools;
    TIntList ints;
    TFloatList floats;
    TStringList texts;
    TPointList points;
    TRectList rects;
    TSpriteList sprites;
    TRecordList records;
    std::vector<TObjectId> links;
};

struct TCommandFieldValue {
    int32_t kind = -1;
    bool boolean = false;
    int32_t integer = 0;
    float number = 0;
    TUtf8String text;
    wxPoint point;
    TRect rect;
    TObjectId link;

    TCommandFieldValue() = default;
    TCommandFieldValue(const TCommandFieldValue& other);
    TCommandFieldValue& operator=(const TCommandFieldValue& other);
    TCommandFieldValue(TCommandFieldValue&&) noexcept = default;
    TCommandFieldValue& operator=(TCommandFieldValue&&) noexcept = default;
    ~TCommandFieldValue() = default;

    // Made on first use.
    TCommandFieldLists& Lists();
    // Empty ones when none were made.
    const TCommandFieldLists& Lists() const;

private:
    std::unique_ptr<TCommandFieldLists> m_lists;
};

void LogCommandError(const wxString& text);
// A link target id: the any-object, none ((-1,-1)) or an object.
bool ResolveLinkTarget(const TObjectId& id, TTesObjRef& out);
// The id a link target is kept as: the object's own, (-1,-1) for none and
// kAnyLinkId for the any-object, whose own id is that of no object, so that
// a value and its undo tell the empty link from the any-link.
constexpr TObjectId kAnyLinkId{-2, -2};
TObjectId LinkId(const TTesObjRef& object);
// The field's current value of the kind.
void ReadFieldValue(const TTesObjRef& object, int32_t field, int32_t kind, TCommandFieldValue& out);
// False when the object's table gives the field another type.
bool WriteFieldValue(TTesObjRef& object, int32_t field, const TCommandFieldValue& value);
// The list kind that holds elements of the kind, for the field's type.
int32_t ListKindOf(int32_t elementKind, int32_t fieldType);
// The element kind of a list field type; -1 for none.
int32_t ElementKindOf(int32_t listType);
size_t ListLength(const TCommandFieldValue& list);
// Replaces, inserts before, or takes out the element at the index (which the
// caller has checked).
void SwapElement(TCommandFieldValue& list, size_t index, const TCommandFieldValue& element, TCommandFieldValue& old);
void InsertElement(TCommandFieldValue& list, size_t index, const TCommandFieldValue& element);
void RemoveElement(TCommandFieldValue& list, size_t index, TCommandFieldValue& removed);
