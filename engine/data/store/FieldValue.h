// Field types and the per-type operations on value slots. A slot is the run of
// bytes at a field's offset in an object's field block; each operation takes
// the type code and dispatches on it, so the rest of the store handles slots
// without knowing their type. Codes 5, 19 and above 20 hold nothing: every
// operation ignores them, comparisons call them different, their text is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/store/TObjectId.h"
#include "data/store/TSprite.h"
#include "platform/Geometry.h"
#include "platform/TUtf8String.h"

class TProjectFileWriter;
class TTessarline;
class TTessarlineObject;
class wxString;

enum TFieldType : int32_t {
    kTypeBool = 0,
    kTypeInt = 1,
    kTypeString = 2,
    kTypePath = 3,
    kTypeFloat = 4,
    kTypeRectList = 6,
    kTypeSpriteList = 7,
    kTypePointList = 8,
    kTypeStringList = 9,
    kTypeIntList = 10,
    kTypePathList = 11,
    kTypeFloatList = 12,
    kTypePoint = 13,
    kTypeRect = 14,
    kTypeSprite = 15,
    kTypeLink = 16,
    kTypeLinkList = 17,
    kTypeRecordList = 18,
    kTypeBoolList = 20,
};

// One entry per language of a text. The Lua layer exchanges it as a table with
// the keys "text", "sound" and "language".
struct TTextRecord {
    TUtf8String text;
    TUtf8String sound;
    int32_t language = 0;

    bool operator==(const TTextRecord& o) const {
        return text.Equals(o.text) && sound.Equals(o.sound) && language == o.language;
    }
};

using TRectList = std::vector<TRect>;
using TSpriteList = std::vector<TSprite>;
using TPointList = std::vector<wxPoint>;
using TStringList = std::vector<TUtf8String>;
using TIntList = std::vector<int32_t>;
using TFloatList = std::vector<float>;
using TRecordList = std::vector<TTextRecord>;
using TBoolList = std::vector<bool>;

// Slot size in bytes: 1, 4, 16, 16, 4, 0, 24 (lists), 8 point, 16 rect,
// 64 sprite, 12 link, 40 bool list; 0 for codes above 20.
size_t GetValueSize(uint32_t type);
// Alignment the type group gives a slot of the type (at most 8).
size_t GetValueAlignment(uint32_t type);

// Constructs the initial value in raw memory: int and float -1, point (0, 0),
// rect all 0, empty link, empty strings and lists.
void InitValue(uint32_t type, void* slot);
// Destroys the value; for referring links first drops the owner's
// back-reference entries unless its data root is being emptied.
void DestroyValue(uint32_t type, void* slot, TTessarlineObject* owner);
// The empty value: as InitValue except point (-1, -1) and rect all -1.
void ResetValue(uint32_t type, void* slot);
// Deep copy of a value of the same type. Links are never copied here: their
// assignment keeps the back-reference index in step (TTessarlineObject).
void AssignValue(uint32_t type, void* slot, const void* source);
// Exchanges two values of one type, links included, without copying what
// they own and without touching the back-reference index.
void SwapValues(uint32_t type, void* a, void* b);
// 0 when equal, -1 when different. Link lists compare as collections (order
// does not matter, repeated links count); text record lists by content.
int CompareValues(uint32_t type, const void* a, const void* b);
int CompareWithValue(uint32_t type, const void* slot, const void* value);
// Text form; the root resolves links to object names.
wxString ValueToText(uint32_t type, const void* slot, TTessarline* root);
wxString SpriteToString(const TSprite& sprite);
// Stores the value the UTF-8 text in [begin, end) denotes (types 0 to 4 only).
void ParseFieldValue(const char* begin, const char* end, uint32_t type, void* slot);
float ParseFloatRange(const char* begin, const char* end);
bool IsLetterT(const char* begin, const char* end);
// Writes types 0 to 4 as an attribute of the element being written.
void WriteValueAttribute(TProjectFileWriter& writer, uint32_t type, int32_t fieldId, const void* slot);
// Writes the other types as child content; always true.
bool WriteValueElement(TProjectFileWriter& writer, uint32_t type, int32_t fieldId, const void* slot);
// Heap bytes the value holds beyond its slot.
size_t GetValueMemorySize(uint32_t type, const void* slot);

// Typed views of a slot. A null slot (a failed field lookup) logs
// "value for <type> is NULL" at info level and yields a shared fallback that is
// reset to the empty value on every such call, so what a caller writes into it
// never shows up in a later failed read.
bool* AsBoolValue(void* slot);
int32_t* AsIntValue(void* slot);
float* AsFloatValue(void* slot);
TUtf8String* AsStringValue(void* slot);
TUtf8String* AsPathValue(void* slot);
wxPoint* AsPointValue(void* slot);
TRect* AsRectValue(void* slot);
TSprite* AsSpriteValue(void* slot);
TLink* AsLinkValue(void* slot);
TRectList* AsRectListValue(void* slot);
TSpriteList* AsSpriteListValue(void* slot);
TPointList* AsPointListValue(void* slot);
TStringList* AsStringListValue(void* slot);
TIntList* AsIntListValue(void* slot);
TStringList* AsPathListValue(void* slot);
TFloatList* AsFloatListValue(void* slot);
TLinkList* AsLinkListValue(void* slot);
TRecordList* AsRecordListValue(void* slot);
TBoolList* AsBoolListValue(void* slot);

// "-" then every byte as a decimal digit (value * 10 + byte - '0'), unchecked,
// in wrapping 32-bit arithmetic: "7x" gives 142. Empty text and "-" give 0.
int32_t ParseDecimal(const char* text);
// Every "\" becomes "/" in place.
void BackslashesToSlashes(char* text);
