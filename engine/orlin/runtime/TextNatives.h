#pragma once

// The slicing, searching, splitting, joining, trimming, hexadecimal and
// comparing natives of "string" (bytes) and "wstring" (32-bit characters),
// the same for both widths; the in-place edits and IndexOf are
// StringNatives'. Positions and counts are characters of the text's own
// width. No argument makes them read outside a text: a start outside it
// gives the empty text or -1, an empty search text leaves Replace's text as
// it is. The script-string entries at the end take and give script texts
// (ScriptText.h; null reads as the empty one); what they return is a new
// text the caller owns. The entries that change a text in place (Trim,
// AddAssignCode, Insert, Remove) are given one its holder made its own.

#include "orlin/analysis/StringNatives.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TextNatives {

// At most count characters from position from; a negative count takes the
// rest.
std::string Substring(const std::string& a, int32_t from, int32_t count);
std::u32string Substring(const std::u32string& a, int32_t from, int32_t count);
// The slice a range selects: negative bounds count from the end, an open
// bound (kRangeAbsent) reaches the text's end.
std::string Slice(const std::string& a, const RangeValue& range);
std::u32string Slice(const std::u32string& a, const RangeValue& range);
std::string Reverse(const std::string& s);
std::u32string Reverse(const std::u32string& s);
std::string Uppercased(const std::string& s);
std::u32string Uppercased(const std::u32string& s);
std::string Lowercased(const std::string& s);
std::u32string Lowercased(const std::u32string& s);
// Without the leading and trailing "\t\n\v\f\r ".
std::string Trimmed(const std::string& s);
std::u32string Trimmed(const std::u32string& s);
bool StartsWith(const std::string& a, const std::string& v);
bool StartsWith(const std::u32string& a, const std::u32string& v);
bool EndsWith(const std::string& a, const std::string& v);
bool EndsWith(const std::u32string& a, const std::u32string& v);
// -1 when v does not occur; an empty v gives the length.
int32_t LastIndexOf(const std::string& a, const std::string& v);
int32_t LastIndexOf(const std::u32string& a, const std::u32string& v);
// Searching backwards from min(offset, length(a) - length(v)); a negative
// offset gives -1.
int32_t LastIndexOf(const std::string& a, const std::string& v, int32_t offset);
int32_t LastIndexOf(const std::u32string& a, const std::u32string& v, int32_t offset);
// Left to right, never searching inserted text.
std::string Replace(const std::string& a, const std::string& search, const std::string& replacement);
std::u32string Replace(const std::u32string& a, const std::u32string& search, const std::u32string& replacement);
// The search goes on one character after each separator's start; an empty
// text gives no piece, a final one-character separator no empty piece.
std::vector<std::string> Split(const std::string& a, const std::string& separator);
std::vector<std::u32string> Split(const std::u32string& a, const std::u32string& separator);
std::string Join(const std::string& separator, const std::vector<std::string>& pieces);
std::u32string Join(const std::u32string& separator, const std::vector<std::u32string>& pieces);
// Two upper-case digits per byte, and back: odd length or any other
// character than 0-9 and A-F gives the empty text.
std::string HexString(const std::string& bytes);
std::string FromHexString(const std::string& digits);
// Lexicographic: bytes unsigned, wide characters as signed 32-bit values;
// a text before its own continuation.
int32_t Compare(const std::string& a, const std::string& b);
int32_t Compare(const std::u32string& a, const std::u32string& b);
// (0, length - 1, 1, 0).
RangeValue RangeOf(size_t length);
// The characters of UTF-8 bytes; a malformed or cut sequence gives U+FFFD
// for its first byte and decoding goes on after it.
std::u32string DecodedUtf8(std::string_view bytes);

} // namespace TextNatives

// The script-string entries.
namespace TextNatives::Script {

std::string* Substring(const std::string* a, int32_t from, int32_t count);
std::string* Slice(const std::string* a, const RangeValue* range);
std::string* Reverse(const std::string* s);
// A new text: a with b, or with the code point's UTF-8 bytes, after it.
std::string* Add(const std::string* a, const std::string* b);
std::string* AddCode(const std::string* a, int32_t code);
std::string* Uppercased(const std::string* s);
std::string* Lowercased(const std::string* s);
std::string* Trimmed(const std::string* s);
void Trim(std::string* s);
uint8_t StartsWith(const std::string* a, const std::string* v);
uint8_t EndsWith(const std::string* a, const std::string* v);
int32_t LastIndexOf(const std::string* a, const std::string* v);
int32_t LastIndexOfFrom(const std::string* a, const std::string* v, int32_t offset);
std::string* Replace(const std::string* a, const std::string* search, const std::string* replacement);
std::string* HexString(const std::string* s);
std::string* FromHexString(const std::string* s);
// The digests in lower-case hexadecimal; Base64 with "=" padding, and back
// (decoding stops at the first character outside the alphabet).
std::string* Sha1(const std::string* s);
std::string* Md5(const std::string* s);
std::string* Base64(const std::string* s);
std::string* FromBase64(const std::string* s);
uint8_t Ge(const std::string* a, const std::string* b);
uint8_t Geq(const std::string* a, const std::string* b);
uint8_t Le(const std::string* a, const std::string* b);
uint8_t Leq(const std::string* a, const std::string* b);
uint8_t Neq(const std::string* a, const std::string* b);
// The range through the hidden result.
void Range(RangeValue* result, const std::string* s);
uint8_t Contains(const std::string* a, const std::string* v);
int32_t IndexOfFrom(const std::string* a, const std::string* v, int32_t offset);
// The code point's UTF-8 bytes (none for 0) appended.
void AddAssignCode(std::string* a, int32_t code);
// In place; a position outside the text changes nothing.
void Insert(std::string* a, int32_t pos, const std::string* b);
void Remove(std::string* a, int32_t pos, int32_t count);
// Cut, or grown with zero bytes; a negative size fails the range check and
// leaves the text as it was.
void Resize(std::string* s, int32_t size);
// The character at a position (a byte, sign-extended) and the stores of a
// character and of a slice (a range whose start is not below its end fails
// the range check); a position outside the text fails the range check and
// leaves the text as it was. The stores are given a text their holder made
// its own.
int32_t Index(const std::string* a, int32_t i);
// Where a script text keeps the address of its bytes and its length (both
// 64-bit words), for generated code that reads a character itself; false
// when the C++ library lays its strings out otherwise.
struct TCharacterLayout {
    int32_t data = 0;
    int32_t size = 0;
};
bool CharacterLayout(TCharacterLayout& layout);
void Newindex(std::string* a, int32_t i, int32_t b);
void NewindexRange(std::string* a, const RangeValue* range, const std::string* replacement);
// The address of the first character; null gives a static empty text's.
const char* Address(const std::string* s);
// A new string[] (count 1) of new texts.
void* Split(const std::string* a, const std::string* separator);
// The texts of a string[], or the characters of a char[] each as UTF-8;
// a null array joins nothing.
std::string* Join(const std::string* separator, const void* pieces);
std::string* JoinCharacters(const std::string* separator, const void* characters);
// A new char[] of the characters the UTF-8 decodes to, and a new text of a
// char[]'s characters as UTF-8 (a null array gives the empty text).
void* ToCharArray(const std::string* s);
std::string* FromCharArray(const void* characters);

} // namespace TextNatives::Script

// The same entries of wide script strings (wstring), characters 32-bit.
namespace TextNatives::WideScript {

std::u32string* Substring(const std::u32string* a, int32_t from, int32_t count);
std::u32string* Slice(const std::u32string* a, const RangeValue* range);
std::u32string* Reverse(const std::u32string* s);
std::u32string* Add(const std::u32string* a, const std::u32string* b);
std::u32string* AddCode(const std::u32string* a, int32_t code);
std::u32string* Uppercased(const std::u32string* s);
std::u32string* Lowercased(const std::u32string* s);
std::u32string* Trimmed(const std::u32string* s);
void Trim(std::u32string* s);
uint8_t StartsWith(const std::u32string* a, const std::u32string* v);
uint8_t EndsWith(const std::u32string* a, const std::u32string* v);
int32_t IndexOf(const std::u32string* a, const std::u32string* v);
int32_t IndexOfFrom(const std::u32string* a, const std::u32string* v, int32_t offset);
int32_t LastIndexOf(const std::u32string* a, const std::u32string* v);
int32_t LastIndexOfFrom(const std::u32string* a, const std::u32string* v, int32_t offset);
uint8_t Contains(const std::u32string* a, const std::u32string* v);
std::u32string* Replace(const std::u32string* a, const std::u32string* search, const std::u32string* replacement);
uint8_t Ge(const std::u32string* a, const std::u32string* b);
uint8_t Geq(const std::u32string* a, const std::u32string* b);
uint8_t Le(const std::u32string* a, const std::u32string* b);
uint8_t Leq(const std::u32string* a, const std::u32string* b);
uint8_t Eq(const std::u32string* a, const std::u32string* b);
uint8_t Neq(const std::u32string* a, const std::u32string* b);
int32_t Len(const std::u32string* s);
void Range(RangeValue* result, const std::u32string* s);
// One character appended, 0 too.
void AddAssignCode(std::u32string* a, int32_t code);
// In place; a position outside the text changes nothing.
void Insert(std::u32string* a, int32_t pos, const std::u32string* b);
void Remove(std::u32string* a, int32_t pos, int32_t count);
// As the narrow ones, with 32-bit characters.
int32_t Index(const std::u32string* a, int32_t i);
void Newindex(std::u32string* a, int32_t i, int32_t b);
void NewindexRange(std::u32string* a, const RangeValue* range, const std::u32string* replacement);
// A new wstring[]; the texts of a wstring[] or the characters of a char[]
// joined; a char[] of the characters, and back.
void* Split(const std::u32string* a, const std::u32string* separator);
std::u32string* Join(const std::u32string* separator, const void* pieces);
std::u32string* JoinCharacters(const std::u32string* separator, const void* characters);
void* ToCharArray(const std::u32string* w);
std::u32string* FromCharArray(const void* characters);

} // namespace TextNatives::WideScript
