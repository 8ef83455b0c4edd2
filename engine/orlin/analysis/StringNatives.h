#pragma once

// The searching and editing methods of the script classes "string" (UTF-8
// bytes; positions count bytes) and "wstring" (32-bit characters). A
// method that can fail returns false for the runtime's range failure and
// leaves the receiver unchanged; the compiled call raises the failure after
// the method has returned, so no C++ object is left alive across it.

#include <cstdint>
#include <string>

// The script range value: start, end, a flag the methods do not read, and
// the mode (0 "...", 1 "..<", 2 "..>"). An end the source leaves out holds
// kRangeAbsent.
struct RangeValue {
    int32_t start = 0;
    int32_t end = 0;
    int32_t flag = 1;
    int32_t mode = 0;
};
static_assert(sizeof(RangeValue) == 16);

constexpr int32_t kRangeAbsent = INT32_MIN;

namespace StringNatives {

bool Contains(const std::string& a, const std::string& v);
bool Contains(const std::u32string& a, const std::u32string& v);
int32_t IndexOf(const std::string& a, const std::string& v);
int32_t IndexOf(const std::u32string& a, const std::u32string& v);
// -1 for an offset below 0 or beyond the length.
int32_t IndexOf(const std::string& a, const std::string& v, int32_t offset);
int32_t IndexOf(const std::u32string& a, const std::u32string& v, int32_t offset);

bool Insert(std::string& a, int32_t pos, const std::string& b);
bool Insert(std::u32string& a, int32_t pos, const std::u32string& b);
// A count beyond the end, or negative, removes up to the end.
bool Remove(std::string& a, int32_t pos, int32_t count);
bool Remove(std::u32string& a, int32_t pos, int32_t count);
// Grows with zero bytes.
bool Resize(std::string& s, int32_t size);
// The code point's UTF-8 bytes (none for 0), or one character.
void AddAssign(std::string& a, char32_t b);
void AddAssign(std::u32string& a, char32_t b);
// A string stores the low byte of the code point.
bool Newindex(std::string& a, int32_t i, char32_t b);
bool Newindex(std::u32string& a, int32_t i, char32_t b);
// Replaces the slice the range selects.
bool Newindex(std::string& a, const RangeValue& range, const std::string& replacement);
bool Newindex(std::u32string& a, const RangeValue& range, const std::u32string& replacement);

} // namespace StringNatives
