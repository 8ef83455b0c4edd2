/*
 * Searches and edits script strings, with one set of templates serving both byte strings and
 * 32-bit strings. The public overloads pass their arguments to these templates, which check
 * positions as signed numbers before casting them to size_t. Byte searches take a separate Find
 * overload, and appending a code point differs by type, since a byte string needs it converted to
 * UTF-8.
 */
#include "orlin/analysis/StringNatives.h"

#include "platform/TUtf8String.h"

#include <cstring>
#include <string_view>

namespace {

template <class Text> int32_t Find(const Text& a, const Text& v, size_t from) {
    const size_t at = std::basic_string_view<typename Text::value_type>(a).find(v, from);
    return at == Text::npos ? -1 : static_cast<int32_t>(at);
}

// Bytes are searched with the C library's two-way search, which does not
// slow down on texts of repeated characters.
int32_t Find(const std::string& a, const std::string& v, size_t from) {
    // Keeps the subtraction below from wrapping. An offset equal to the length is allowed and
    // finds only an empty text.
    if (from > a.size()) return -1;
    if (v.empty()) return static_cast<int32_t>(from);
    const void* at = memmem(a.data() + from, a.size() - from, v.data(), v.size());
    return at == nullptr ? -1 : static_cast<int32_t>(static_cast<const char*>(at) - a.data());
}

template <class Text> int32_t FindFrom(const Text& a, const Text& v, int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) > a.size()) return -1;
    // For std::string this picks the non-template Find, which must stay declared above this
    // template to be seen here.
    return Find(a, v, static_cast<size_t>(offset));
}

template <class Text> bool InsertAt(Text& a, int32_t pos, const Text& b) {
    // A position equal to the length is valid and appends.
    if (pos < 0 || static_cast<size_t>(pos) > a.size()) return false;
    a.insert(static_cast<size_t>(pos), b);
    return true;
}

template <class Text> bool RemoveAt(Text& a, int32_t pos, int32_t count) {
    if (pos < 0 || static_cast<size_t>(pos) > a.size()) return false;
    const size_t rest = a.size() - static_cast<size_t>(pos);
    // Compared unsigned: a negative count reaches the end.
    const size_t wanted = static_cast<uint32_t>(count);
    // On "hello" from position 1, a count of 2 leaves "hlo"; a count of -1 becomes 4294967295, is
    // cut to the remaining 4 and leaves "h".
    a.erase(static_cast<size_t>(pos), wanted < rest ? wanted : rest);
    return true;
}

template <class Text> bool StoreAt(Text& a, int32_t i, typename Text::value_type value) {
    // Unlike an insertion, a store needs an existing character, so the length itself is refused.
    if (i < 0 || static_cast<size_t>(i) >= a.size()) return false;
    a[static_cast<size_t>(i)] = value;
    return true;
}

template <class Text> bool ReplaceSlice(Text& a, const RangeValue& range, const Text& replacement) {
    const int64_t length = static_cast<int64_t>(a.size());
    // Held in 64 bits so that adjusting an end near the int32_t limits cannot overflow.
    int64_t from = range.start;
    int64_t to = range.end;
    const bool fromAbsent = range.start == kRangeAbsent;
    const bool toAbsent = range.end == kRangeAbsent;
    // Turns the end into an exclusive one. With length 5, 1...3 selects [1, 4) and 1..<3 selects
    // [1, 3); an end of -1 becomes 5 in mode 0, past the last character, and 4 in mode 1. Mode 2
    // needs no adjustment: 3 stays 3 and -1 becomes 5.
    if (!toAbsent && range.mode == 0 && to >= 0) ++to;
    if (!toAbsent && range.mode == 1 && to < 0) --to;
    if (!fromAbsent && from < 0) from += length;
    if (!toAbsent && to < 0) to += length + 1;
    if (fromAbsent) from = 0;
    else if (from < 0 || from > length) return false;
    if (toAbsent) {
        to = length;
    } else if (fromAbsent) {
        // With the start left out, an end outside the text on either side selects the whole text.
        if (to >= length || to < 0) to = length;
    } else {
        // Tested before the end is cut to the length. A start at the length with an end beyond it
        // therefore passes and appends, while an empty or reversed slice fails.
        if (from >= to) return false;
        if (to > length) to = length;
    }
    a.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), replacement);
    return true;
}

} // namespace

namespace StringNatives {

bool Contains(const std::string& a, const std::string& v) {
    return Find(a, v, 0) >= 0;
}
bool Contains(const std::u32string& a, const std::u32string& v) {
    return Find(a, v, 0) >= 0;
}
int32_t IndexOf(const std::string& a, const std::string& v) {
    return Find(a, v, 0);
}
int32_t IndexOf(const std::u32string& a, const std::u32string& v) {
    return Find(a, v, 0);
}
int32_t IndexOf(const std::string& a, const std::string& v, int32_t offset) {
    return FindFrom(a, v, offset);
}
int32_t IndexOf(const std::u32string& a, const std::u32string& v, int32_t offset) {
    return FindFrom(a, v, offset);
}

bool Insert(std::string& a, int32_t pos, const std::string& b) {
    return InsertAt(a, pos, b);
}
bool Insert(std::u32string& a, int32_t pos, const std::u32string& b) {
    return InsertAt(a, pos, b);
}
bool Remove(std::string& a, int32_t pos, int32_t count) {
    return RemoveAt(a, pos, count);
}
bool Remove(std::u32string& a, int32_t pos, int32_t count) {
    return RemoveAt(a, pos, count);
}

bool Resize(std::string& s, int32_t size) {
    // Refused first, because the cast would turn a negative size into a huge one.
    if (size < 0) return false;
    s.resize(static_cast<size_t>(size), '\0');
    return true;
}

void AddAssign(std::string& a, char32_t b) {
    // The platform conversion ends at the first zero character: code point
    // 0 adds nothing.
    const wchar_t wide[2] = {static_cast<wchar_t>(b), 0};
    const TUtf8String bytes(wide);
    a.append(bytes.c_str());
}
void AddAssign(std::u32string& a, char32_t b) {
    // Code point 0 is stored as a character here, unlike in the byte string.
    a.push_back(b);
}

bool Newindex(std::string& a, int32_t i, char32_t b) {
    // Code point 0x141 is stored as 0x41; the length does not change.
    return StoreAt(a, i, static_cast<char>(b & 0xFF));
}
bool Newindex(std::u32string& a, int32_t i, char32_t b) {
    return StoreAt(a, i, b);
}
bool Newindex(std::string& a, const RangeValue& range, const std::string& replacement) {
    return ReplaceSlice(a, range, replacement);
}
bool Newindex(std::u32string& a, const RangeValue& range, const std::u32string& replacement) {
    return ReplaceSlice(a, range, replacement);
}

} // namespace StringNatives
