/*
 * Carries out the script text operations for byte strings and for 32-bit strings. The templates at
 * the top do the shared work for both widths, TextNatives offers them as overloads on references,
 * and the Script and WideScript entries take pointers that may be null and return new script
 * texts. A null text reads as empty through NativeText. Functions that change a text in place skip
 * a null receiver, except the index stores and Resize, which raise the range failure. Positions
 * count bytes in a byte string and whole characters in a wide one.
 */
#include "orlin/runtime/TextNatives.h"

#include "files/Base64.h"
#include "files/Digests.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/ScriptArray.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <string_view>

namespace {

// A view of either text width, so prefix, suffix and backward searches run without copying
// characters.
template <class Text> using View = std::basic_string_view<typename Text::value_type>;

// The empty text is static because the reference outlives the call; Address even hands out a
// pointer into it.
const std::string& NativeText(const std::string* text) {
    static const std::string empty;
    return text != nullptr ? *text : empty;
}

const std::u32string& NativeText(const std::u32string* text) {
    static const std::u32string empty;
    return text != nullptr ? *text : empty;
}

// The length of the UTF-8 sequence a lead byte starts and the bits it
// carries; 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead, char32_t& code) {
    if (lead < 0x80) { code = lead; return 1; }
    // 0xC0 and 0xC1 could start only overlong forms, so they fall through to 0, as do continuation
    // bytes and everything from 0xF5 up. Each mask keeps the lead byte's share of the code.
    if (lead >= 0xC2 && lead < 0xE0) { code = lead & 0x1F; return 2; }
    if (lead >= 0xE0 && lead < 0xF0) { code = lead & 0x0F; return 3; }
    if (lead >= 0xF0 && lead < 0xF5) { code = lead & 0x07; return 4; }
    return 0;
}

// The failure is raised once the store has returned, with none of its
// objects left alive.
template <class Text> int32_t CharacterAt(const Text* a, int32_t i) {
    const Text& text = NativeText(a);
    // The unsigned cast folds in the negative case: -1 becomes 4294967295 and fails the same
    // comparison as an index past the end.
    if (static_cast<uint32_t>(i) >= text.size()) RuntimeRangeFail();
    // A byte is read as signed, so byte 0xE9 comes back as -23 and not as 233.
    if constexpr (sizeof(typename Text::value_type) == 1) return static_cast<int8_t>(text[static_cast<size_t>(i)]);
    else return static_cast<int32_t>(text[static_cast<size_t>(i)]);
}

template <class Text> void StoreCharacter(Text* a, int32_t i, int32_t b) {
    // Newindex reports a bad position by returning false. A null receiver has no character to
    // replace and counts as the same failure.
    if (a == nullptr || !StringNatives::Newindex(*a, i, static_cast<char32_t>(b))) RuntimeRangeFail();
}

template <class Text> bool StoreSlice(Text& a, const RangeValue& range, const Text* replacement) {
    // The replacement may be the receiver's own text.
    const Text copy = NativeText(replacement);
    return StringNatives::Newindex(a, range, copy);
}

// StoreSlice is a function of its own so that its copy of the replacement is destroyed before
// RuntimeRangeFail runs. The null tests come first, because the call dereferences both pointers.
template <class Text> void StoreSliceOrFail(Text* a, const RangeValue* range, const Text* replacement) {
    if (a == nullptr || range == nullptr || !StoreSlice(*a, *range, replacement)) RuntimeRangeFail();
}

// Exactly these six ASCII characters count as blank at either width, whatever the locale. A
// no-break space stays.
template <class Text> bool IsSpace(typename Text::value_type c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

template <class Text> Text SubstringOf(const Text& a, int32_t from, int32_t count) {
    // A start equal to the size is allowed and gives the empty text. A start outside the text
    // gives the same and raises no failure.
    if (from < 0 || static_cast<size_t>(from) > a.size()) return Text();
    const size_t rest = a.size() - static_cast<size_t>(from);
    // A negative count means the rest of the text, and a larger one is cut to it: from 2, both -1
    // and 10 turn "hello" into "llo".
    const size_t wanted = count < 0 ? rest : std::min(rest, static_cast<size_t>(count));
    return a.substr(static_cast<size_t>(from), wanted);
}

// Turns the range into a half-open pair start, end inside the text. In mode 0 the end is included,
// in mode 1 it is not: on "hello", 1 to 3 gives "ell" in mode 0 and "el" in mode 1. Negative
// bounds count from the end of the text, and an absent bound means that end of the text.
template <class Text> Text SliceOf(const Text& a, const RangeValue& range) {
    const int64_t length = static_cast<int64_t>(a.size());
    const bool startOpen = range.start == kRangeAbsent;
    const bool endOpen = range.end == kRangeAbsent;
    // Kept in 64 bits, so adding the length or 1 to a 32-bit bound can't overflow.
    int64_t start = startOpen ? 0 : range.start;
    int64_t end = endOpen ? length : range.end;
    if (!endOpen) {
        // An end of -1 names the last character: for "hello" it becomes 5 in mode 0, which
        // includes it, and 4 in mode 1, which leaves it out.
        if (range.mode == 0) end = end >= 0 ? end + 1 : end + length + 1;
        else if (range.mode == 1) end = end >= 0 ? end : end + length;
        else if (end < 0) end += length + 1;
    }
    // A start of -2 in "hello" becomes 3. This happens before the test below, so only a start that
    // is still negative afterwards is rejected.
    if (!startOpen && start < 0) start += length;
    // An end past the text is cut and not refused, so 1 to 99 gives everything from position 1.
    end = std::min(end, length);
    // A start still before the text, or past its end, selects nothing.
    if (start < 0 || start >= end) return Text();
    return a.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

// One character in, one character out: the length never changes, so a mapping that would need two
// characters can't be expressed here.
template <class Text, class Map> Text Mapped(const Text& s, Map map) {
    Text out(s);
    for (auto& c : out) c = map(c);
    return out;
}

template <class Text> Text TrimmedOf(const Text& s) {
    // For a text of blanks only, first reaches last and the backward loop stops at once, which
    // leaves a length of zero.
    size_t first = 0, last = s.size();
    while (first < last && IsSpace<Text>(s[first])) ++first;
    while (last > first && IsSpace<Text>(s[last - 1])) --last;
    return s.substr(first, last - first);
}

template <class Text> bool StartsWithOf(const Text& a, const Text& v) { return View<Text>(a).starts_with(v); }
template <class Text> bool EndsWithOf(const Text& a, const Text& v) { return View<Text>(a).ends_with(v); }

template <class Text> int32_t LastFrom(const Text& a, const Text& v, int64_t from) {
    // Must come before the subtraction below, which is unsigned and would wrap for a longer search
    // text.
    if (v.size() > a.size()) return -1;
    // from is the highest start a match may have, cut to the last place where v still fits. In
    // "abcabc" a search for "abc" from 2 gives 0, and from anything at or above 3 it gives 3. An
    // empty v is found at the cut position itself.
    from = std::min<int64_t>(from, static_cast<int64_t>(a.size() - v.size()));
    if (from < 0) return -1;
    const size_t at = View<Text>(a).rfind(v, static_cast<size_t>(from));
    return at == Text::npos ? -1 : static_cast<int32_t>(at);
}

template <class Text> Text ReplaceOf(const Text& a, const Text& search, const Text& replacement) {
    // An empty search text would match again and again at the same place, and the loop below would
    // never end.
    if (search.empty()) return a;
    Text out;
    size_t from = 0;
    // The search goes on in the source after each match and never looks at inserted text, so
    // replacing "a" by "aa" ends. Matches don't overlap: "aaa" with "aa" replaced by "b" gives
    // "ba".
    for (size_t at = a.find(search); at != Text::npos; at = a.find(search, from)) {
        out.append(a, from, at - from);
        out += replacement;
        from = at + search.size();
    }
    out.append(a, from, Text::npos);
    return out;
}

// Calls piece(from, length) for each piece of a between separators, in
// order.
template <class Text, class Piece> void EachPiece(const Text& a, const Text& separator, Piece piece) {
    size_t from = 0;
    // An empty text gives no piece at all, not one empty piece.
    while (from < a.size()) {
        const size_t at = separator.size() == 1 ? a.find(separator[0], from) : a.find(separator, from);
        if (at == Text::npos) {
            piece(from, a.size() - from);
            return;
        }
        // Neighbouring separators produce an empty piece, while a separator that ends the text
        // adds none after it: "a,,b," gives "a", "" and "b".
        piece(from, at - from);
        // The search resumes one character after the separator's start.
        if (at + 1 >= a.size()) return;
        from = at + 1;
    }
}

// How many pieces EachPiece gives. A one-character separator's matches
// never overlap: each ends a piece, and a last piece follows unless the
// text ends with one.
template <class Text> size_t PieceCount(const Text& a, const Text& separator) {
    // Agrees with EachPiece for an empty text, and keeps back() below from being called on one.
    if (a.empty()) return 0;
    if (separator.size() == 1)
        return static_cast<size_t>(std::count(a.begin(), a.end(), separator[0])) + (a.back() != separator[0] ? 1 : 0);
    // For other separators the pieces are counted by running EachPiece itself, so the count can't
    // differ from what a later pass delivers.
    size_t count = 0;
    EachPiece(a, separator, [&](size_t, size_t) { ++count; });
    return count;
}

template <class Text> std::vector<Text> SplitOf(const Text& a, const Text& separator) {
    std::vector<Text> pieces;
    // The text is scanned twice so that the vector is allocated only once.
    pieces.reserve(PieceCount(a, separator));
    EachPiece(a, separator, [&](size_t from, size_t length) { pieces.emplace_back(a, from, length); });
    return pieces;
}

// The separator goes between pieces, never after the last, and an empty list gives an empty text.
// Splitting "a," at "," and joining again gives "a", as the split leaves no trace of the final
// separator.
template <class Text> Text JoinOf(const Text& separator, const std::vector<Text>& pieces) {
    Text out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += pieces[i];
        if (i + 1 < pieces.size()) out += separator;
    }
    return out;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// strchr would also find the closing zero of the digit table and report 16 for it, hence the test.
// Lower-case letters aren't in the table and give -1.
int HexValue(char c) {
    const char* at = c != '\0' ? std::strchr(kHexDigits, c) : nullptr;
    return at != nullptr ? static_cast<int>(at - kHexDigits) : -1;
}

// Gives -1, 0 or 1 at the first difference. When one text is the beginning of the other, the
// shorter sorts first, so "ab" comes before "abc". Compared sets the signedness: as unsigned char,
// byte 0xE9 sorts after 'z', which a signed char would put before it.
template <class Compared, class Text> int32_t CompareOf(const Text& a, const Text& b) {
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i) {
        const auto x = static_cast<Compared>(a[i]), y = static_cast<Compared>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The pieces of a as a new array (count 1) of new texts, each made once in
// its own block straight from a: a split's words are many and short, so a
// list of them in between would cost as much as the split.
template <class Text> void* SplitArray(const bpType& element, const Text& a, const Text& separator) {
    // The array gets exactly PieceCount slots and the loop writes one for each piece, so the two
    // passes must agree: an extra piece would be written past the block.
    void* array = ArrayNewToFill(ArrayClassOfElement(element), static_cast<int64_t>(PieceCount(a, separator)));
    uint8_t* at = ArrayElements(array);
    EachPiece(a, separator, [&](size_t from, size_t length) {
        Text* text = ScriptTextNew(Text(a, from, length));
        // The slot receives the pointer, not the characters, and with it the array takes over the
        // new text.
        std::memcpy(at, &text, sizeof text);
        at += sizeof text;
    });
    return array;
}

// The texts of a text array; a null array holds none.
template <class Text> std::vector<Text> TextsOf(const void* array) {
    std::vector<Text> texts;
    if (array == nullptr) return texts;
    // The cast only satisfies the parameter type of ArrayElements; the loop reads and never
    // writes.
    const uint8_t* at = ArrayElements(const_cast<void*>(array));
    for (uint64_t i = 0; i < ArrayLength(array); ++i, at += sizeof(Text*)) {
        const Text* text;
        std::memcpy(&text, at, sizeof text);
        // A null element counts as an empty text and keeps its place, so joining "a", null and "b"
        // with "-" gives "a--b".
        texts.push_back(NativeText(text));
    }
    return texts;
}

// A new char[] (count 1) of the characters.
void* CharArray(const std::u32string& characters) {
    // The array class is looked up on the first call and kept for the process.
    static ClassDef* const chars = ArrayClassOfElement(CharType);
    void* array = ArrayNew(chars, static_cast<int64_t>(characters.size()));
    uint8_t* at = ArrayElements(array);
    for (const char32_t c : characters) {
        // A char element is a 32-bit integer in the array, so each character takes four bytes
        // there whatever its UTF-8 length.
        const auto code = static_cast<int32_t>(c);
        std::memcpy(at, &code, sizeof code);
        at += sizeof code;
    }
    return array;
}

// The characters of a char[]; a null array holds none.
std::u32string CharactersOf(const void* array) {
    std::u32string characters;
    if (array == nullptr) return characters;
    const uint8_t* at = ArrayElements(const_cast<void*>(array));
    for (uint64_t i = 0; i < ArrayLength(array); ++i, at += sizeof(int32_t)) {
        int32_t code;
        std::memcpy(&code, at, sizeof code);
        // The code is taken as it stands, without a test for a valid character.
        characters += static_cast<char32_t>(code);
    }
    return characters;
}

// Each character as UTF-8, appended the way a character is (code 0 adds
// nothing).
std::string EncodedUtf8(const std::u32string& characters) {
    std::string bytes;
    for (const char32_t c : characters) StringNatives::AddAssign(bytes, c);
    return bytes;
}

// The characters one by one as texts of their own width.
template <class Text> std::vector<Text> CharacterTexts(const std::u32string& characters) {
    std::vector<Text> texts;
    for (const char32_t c : characters) {
        // A character may need several bytes, so each is encoded by itself. Code 0 gives an empty
        // text, which still gets its separator when joined.
        if constexpr (sizeof(typename Text::value_type) == 1) texts.push_back(EncodedUtf8(std::u32string(1, c)));
        else texts.push_back(Text(1, c));
    }
    return texts;
}

} // namespace

namespace TextNatives {

std::string Substring(const std::string& a, int32_t from, int32_t count) { return SubstringOf(a, from, count); }
std::u32string Substring(const std::u32string& a, int32_t from, int32_t count) { return SubstringOf(a, from, count); }
std::string Slice(const std::string& a, const RangeValue& range) { return SliceOf(a, range); }
std::u32string Slice(const std::u32string& a, const RangeValue& range) { return SliceOf(a, range); }
// Works by byte, while the overload below works by whole character.
std::string Reverse(const std::string& s) { return std::string(s.rbegin(), s.rend()); }
std::u32string Reverse(const std::u32string& s) { return std::u32string(s.rbegin(), s.rend()); }
std::string Uppercased(const std::string& s) {
    // toupper accepts only values of an unsigned char or EOF; a byte above 0x7F in a signed char
    // would reach it as a negative number.
    return Mapped(s, [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
}
std::u32string Uppercased(const std::u32string& s) {
    // For letters beyond ASCII the result depends on the C locale set in the process.
    return Mapped(s, [](char32_t c) { return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))); });
}
std::string Lowercased(const std::string& s) {
    return Mapped(s, [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
}
std::u32string Lowercased(const std::u32string& s) {
    return Mapped(s, [](char32_t c) { return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c))); });
}
std::string Trimmed(const std::string& s) { return TrimmedOf(s); }
std::u32string Trimmed(const std::u32string& s) { return TrimmedOf(s); }
bool StartsWith(const std::string& a, const std::string& v) { return StartsWithOf(a, v); }
bool StartsWith(const std::u32string& a, const std::u32string& v) { return StartsWithOf(a, v); }
bool EndsWith(const std::string& a, const std::string& v) { return EndsWithOf(a, v); }
bool EndsWith(const std::u32string& a, const std::u32string& v) { return EndsWithOf(a, v); }
// INT64_MAX stands for no limit, and LastFrom cuts it to the last place where v fits.
int32_t LastIndexOf(const std::string& a, const std::string& v) { return LastFrom(a, v, INT64_MAX); }
int32_t LastIndexOf(const std::u32string& a, const std::u32string& v) { return LastFrom(a, v, INT64_MAX); }
int32_t LastIndexOf(const std::string& a, const std::string& v, int32_t offset) { return LastFrom(a, v, offset); }
int32_t LastIndexOf(const std::u32string& a, const std::u32string& v, int32_t offset) {
    return LastFrom(a, v, offset);
}
std::string Replace(const std::string& a, const std::string& search, const std::string& replacement) {
    return ReplaceOf(a, search, replacement);
}
std::u32string Replace(const std::u32string& a, const std::u32string& search, const std::u32string& replacement) {
    return ReplaceOf(a, search, replacement);
}
std::vector<std::string> Split(const std::string& a, const std::string& separator) { return SplitOf(a, separator); }
std::vector<std::u32string> Split(const std::u32string& a, const std::u32string& separator) {
    return SplitOf(a, separator);
}
std::string Join(const std::string& separator, const std::vector<std::string>& pieces) {
    return JoinOf(separator, pieces);
}
std::u32string Join(const std::u32string& separator, const std::vector<std::u32string>& pieces) {
    return JoinOf(separator, pieces);
}

std::string HexString(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are walked as unsigned: shifting a negative char would give an index before the
    // digit table. Byte 0x5A becomes "5A".
    for (unsigned char c : bytes) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    }
    return out;
}

std::string FromHexString(const std::string& digits) {
    // Malformed input gives an empty text and raises no failure: an odd number of digits here, a
    // character outside the table below, even if earlier pairs were good.
    if (digits.size() % 2 != 0) return std::string();
    std::string out;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexValue(digits[i]), low = HexValue(digits[i + 1]);
        if (high < 0 || low < 0) return std::string();
        // The first digit of a pair is the high half: "41" gives 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

int32_t Compare(const std::string& a, const std::string& b) { return CompareOf<unsigned char>(a, b); }
// Wide characters are compared as signed 32-bit numbers, so a code with its top bit set sorts
// before the others. No Unicode character has that bit set.
int32_t Compare(const std::u32string& a, const std::u32string& b) { return CompareOf<int32_t>(a, b); }

std::u32string DecodedUtf8(std::string_view bytes) {
    std::u32string out;
    // The loop header has no step, since the advance depends on what was decoded.
    for (size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]), code);
        // The sequence has to end inside the input; this test is also what allows the loop below
        // to read bytes[i + k].
        bool whole = length > 0 && i + length <= bytes.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            whole = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC starts with 2, grows to 0x82 and ends
            // as 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and codes past Unicode are malformed.
        const bool sound = whole && !(length == 3 && code < 0x800) &&
                           !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) && !(code >= 0xD800 && code <= 0xDFFF);
        out += sound ? code : U'\uFFFD';
        // After a malformed sequence only one byte is skipped, so the bytes behind it are judged
        // afresh: C3 41 gives U+FFFD and then A.
        i += sound ? length : 1;
    }
    return out;
}

// The range covers the whole text in mode 0, where the end is included: length 5 gives 0 to 4.
// Length 0 gives an end of -1, which SliceOf turns back into 0, so the slice is empty.
RangeValue RangeOf(size_t length) {
    RangeValue range;
    range.start = 0;
    range.end = static_cast<int32_t>(length) - 1;
    range.flag = 1;
    range.mode = 0;
    return range;
}

} // namespace TextNatives

namespace TextNatives::Script {

std::string* Substring(const std::string* a, int32_t from, int32_t count) {
    return ScriptTextNew(TextNatives::Substring(NativeText(a), from, count));
}
std::string* Slice(const std::string* a, const RangeValue* range) {
    // A null range gives an empty text here, while storing through one in NewindexRange raises the
    // range failure.
    return ScriptTextNew(range != nullptr ? TextNatives::Slice(NativeText(a), *range) : std::string());
}
std::string* Reverse(const std::string* s) { return ScriptTextNew(TextNatives::Reverse(NativeText(s))); }
std::string* Add(const std::string* a, const std::string* b) {
    // The sum is built in a copy, so neither operand changes and both may be the same text.
    std::string sum(NativeText(a));
    sum += NativeText(b);
    return ScriptTextNew(std::move(sum));
}
std::string* AddCode(const std::string* a, int32_t code) {
    std::string sum(NativeText(a));
    // AddAssign encodes the code as UTF-8, so one code may add several bytes.
    StringNatives::AddAssign(sum, static_cast<char32_t>(code));
    return ScriptTextNew(std::move(sum));
}
std::string* Uppercased(const std::string* s) { return ScriptTextNew(TextNatives::Uppercased(NativeText(s))); }
std::string* Lowercased(const std::string* s) { return ScriptTextNew(TextNatives::Lowercased(NativeText(s))); }
std::string* Trimmed(const std::string* s) { return ScriptTextNew(TextNatives::Trimmed(NativeText(s))); }
void Trim(std::string* s) {
    // Trimmed returns a separate text before the assignment starts, so the receiver can serve as
    // its own source.
    if (s != nullptr) *s = TextNatives::Trimmed(*s);
}
uint8_t StartsWith(const std::string* a, const std::string* v) { return TextNatives::StartsWith(NativeText(a), NativeText(v)); }
uint8_t EndsWith(const std::string* a, const std::string* v) { return TextNatives::EndsWith(NativeText(a), NativeText(v)); }
int32_t LastIndexOf(const std::string* a, const std::string* v) { return TextNatives::LastIndexOf(NativeText(a), NativeText(v)); }
int32_t LastIndexOfFrom(const std::string* a, const std::string* v, int32_t offset) {
    return TextNatives::LastIndexOf(NativeText(a), NativeText(v), offset);
}
std::string* Replace(const std::string* a, const std::string* search, const std::string* replacement) {
    return ScriptTextNew(TextNatives::Replace(NativeText(a), NativeText(search), NativeText(replacement)));
}
std::string* HexString(const std::string* s) { return ScriptTextNew(TextNatives::HexString(NativeText(s))); }
std::string* FromHexString(const std::string* s) { return ScriptTextNew(TextNatives::FromHexString(NativeText(s))); }
// The leading :: in the call below reaches the global digest function; the bare name would mean
// this entry.
std::string* Sha1(const std::string* s) {
    const std::string& text = NativeText(s);
    // A SHA-1 digest has 20 bytes, which makes 40 hexadecimal digits and, with the closing zero,
    // the 41 characters below.
    uint8_t digest[20];
    ::Sha1(text.data(), static_cast<int32_t>(text.size()), digest);
    char hex[41];
    DigestToHex(digest, hex);
    return ScriptTextNew(hex);
}
std::string* Md5(const std::string* s) {
    const std::string& text = NativeText(s);
    return ScriptTextNew(Md5HexString(text.data(), static_cast<uint32_t>(text.size())));
}
std::string* Base64(const std::string* s) {
    const std::string& text = NativeText(s);
    return ScriptTextNew(Base64Encode(text.data(), static_cast<uint32_t>(text.size())));
}
std::string* FromBase64(const std::string* s) { return ScriptTextNew(Base64Decode(NativeText(s))); }
// Ge is strictly greater and Le strictly less; Geq and Leq are the forms that accept equality.
// Bytes are compared as unsigned, through Compare.
uint8_t Ge(const std::string* a, const std::string* b) { return Compare(NativeText(a), NativeText(b)) > 0; }
uint8_t Geq(const std::string* a, const std::string* b) { return Compare(NativeText(a), NativeText(b)) >= 0; }
uint8_t Le(const std::string* a, const std::string* b) { return Compare(NativeText(a), NativeText(b)) < 0; }
uint8_t Leq(const std::string* a, const std::string* b) { return Compare(NativeText(a), NativeText(b)) <= 0; }
uint8_t Neq(const std::string* a, const std::string* b) { return NativeText(a) != NativeText(b); }
void Range(RangeValue* result, const std::string* s) { *result = RangeOf(NativeText(s).size()); }

uint8_t Contains(const std::string* a, const std::string* v) { return StringNatives::Contains(NativeText(a), NativeText(v)); }
int32_t IndexOfFrom(const std::string* a, const std::string* v, int32_t offset) {
    return StringNatives::IndexOf(NativeText(a), NativeText(v), offset);
}
void AddAssignCode(std::string* a, int32_t code) {
    if (a != nullptr) StringNatives::AddAssign(*a, static_cast<char32_t>(code));
}
void Insert(std::string* a, int32_t pos, const std::string* b) {
    // b is copied first because it may be the very text that Insert is changing.
    if (a != nullptr) StringNatives::Insert(*a, pos, std::string(NativeText(b)));
}
void Remove(std::string* a, int32_t pos, int32_t count) {
    if (a != nullptr) StringNatives::Remove(*a, pos, count);
}
void Resize(std::string* s, int32_t size) {
    // A null text can't take on a size, so it fails like a refused one, whereas Insert and Remove
    // pass over null.
    if (s == nullptr || !StringNatives::Resize(*s, size)) RuntimeRangeFail();
}

int32_t Index(const std::string* a, int32_t i) { return CharacterAt(a, i); }

// Tells whether a std::string here begins with its data pointer followed directly by its size, so
// that characters can be reached by offset. The layout is filled in even when the answer is false,
// so the caller has to test the result before using it.
bool CharacterLayout(TCharacterLayout& layout) {
    // Seen on a short text (kept inside the object) and a long one.
    static const bool known = [] {
        const std::string shortText(3, 'a'), longText(100, 'b');
        for (const std::string* text : {&shortText, &longText}) {
            const char* data = nullptr;
            size_t size = 0;
            // memcpy takes the raw bytes of the object, so the probe needs no pointer of a false
            // type.
            std::memcpy(&data, reinterpret_cast<const char*>(text), sizeof data);
            std::memcpy(&size, reinterpret_cast<const char*>(text) + sizeof data, sizeof size);
            // One mismatch on either text settles the answer as false for the whole process.
            if (data != text->data() || size != text->size()) return false;
        }
        return sizeof(std::string) >= 2 * sizeof(void*);
    }();
    // The pointer lies at offset 0 and the size one pointer further, at 8 in a 64-bit build.
    layout = {0, static_cast<int32_t>(sizeof(const char*))};
    return known;
}
void Newindex(std::string* a, int32_t i, int32_t b) { StoreCharacter(a, i, b); }
void NewindexRange(std::string* a, const RangeValue* range, const std::string* replacement) {
    StoreSliceOrFail(a, range, replacement);
}
// The pointer holds only while the text lives unchanged. A null text gives the address of an empty
// one, never null.
const char* Address(const std::string* s) { return NativeText(s).c_str(); }

void* Split(const std::string* a, const std::string* separator) {
    // The element type has to fit the slots, which SplitArray fills with pointers to byte texts.
    return SplitArray(StringType, NativeText(a), NativeText(separator));
}

std::string* Join(const std::string* separator, const void* pieces) {
    return ScriptTextNew(TextNatives::Join(NativeText(separator), TextsOf<std::string>(pieces)));
}

std::string* JoinCharacters(const std::string* separator, const void* characters) {
    return ScriptTextNew(
        TextNatives::Join(NativeText(separator), CharacterTexts<std::string>(CharactersOf(characters))));
}

// The array has one element for each decoded character, not for each byte. Malformed bytes arrive
// as U+FFFD, so such a text doesn't come back unchanged from FromCharArray.
void* ToCharArray(const std::string* s) { return CharArray(TextNatives::DecodedUtf8(NativeText(s))); }
std::string* FromCharArray(const void* characters) { return ScriptTextNew(EncodedUtf8(CharactersOf(characters))); }

} // namespace TextNatives::Script

namespace TextNatives::WideScript {

using Wide = std::u32string;

Wide* Substring(const Wide* a, int32_t from, int32_t count) {
    return ScriptTextNew(TextNatives::Substring(NativeText(a), from, count));
}
Wide* Slice(const Wide* a, const RangeValue* range) {
    return ScriptTextNew(range != nullptr ? TextNatives::Slice(NativeText(a), *range) : Wide());
}
Wide* Reverse(const Wide* s) { return ScriptTextNew(TextNatives::Reverse(NativeText(s))); }
Wide* Add(const Wide* a, const Wide* b) {
    Wide sum(NativeText(a));
    sum += NativeText(b);
    return ScriptTextNew(std::move(sum));
}
Wide* AddCode(const Wide* a, int32_t code) {
    Wide sum(NativeText(a));
    // Appended as it is: at this width a code needs no encoding, and code 0 becomes a character
    // like any other.
    sum += static_cast<char32_t>(code);
    return ScriptTextNew(std::move(sum));
}
Wide* Uppercased(const Wide* s) { return ScriptTextNew(TextNatives::Uppercased(NativeText(s))); }
Wide* Lowercased(const Wide* s) { return ScriptTextNew(TextNatives::Lowercased(NativeText(s))); }
Wide* Trimmed(const Wide* s) { return ScriptTextNew(TextNatives::Trimmed(NativeText(s))); }
void Trim(Wide* s) {
    if (s != nullptr) *s = TextNatives::Trimmed(*s);
}
uint8_t StartsWith(const Wide* a, const Wide* v) { return TextNatives::StartsWith(NativeText(a), NativeText(v)); }
uint8_t EndsWith(const Wide* a, const Wide* v) { return TextNatives::EndsWith(NativeText(a), NativeText(v)); }
int32_t IndexOf(const Wide* a, const Wide* v) { return StringNatives::IndexOf(NativeText(a), NativeText(v)); }
int32_t IndexOfFrom(const Wide* a, const Wide* v, int32_t offset) {
    return StringNatives::IndexOf(NativeText(a), NativeText(v), offset);
}
int32_t LastIndexOf(const Wide* a, const Wide* v) { return TextNatives::LastIndexOf(NativeText(a), NativeText(v)); }
int32_t LastIndexOfFrom(const Wide* a, const Wide* v, int32_t offset) {
    return TextNatives::LastIndexOf(NativeText(a), NativeText(v), offset);
}
uint8_t Contains(const Wide* a, const Wide* v) { return StringNatives::Contains(NativeText(a), NativeText(v)); }
Wide* Replace(const Wide* a, const Wide* search, const Wide* replacement) {
    return ScriptTextNew(TextNatives::Replace(NativeText(a), NativeText(search), NativeText(replacement)));
}
uint8_t Ge(const Wide* a, const Wide* b) { return Compare(NativeText(a), NativeText(b)) > 0; }
uint8_t Geq(const Wide* a, const Wide* b) { return Compare(NativeText(a), NativeText(b)) >= 0; }
uint8_t Le(const Wide* a, const Wide* b) { return Compare(NativeText(a), NativeText(b)) < 0; }
uint8_t Leq(const Wide* a, const Wide* b) { return Compare(NativeText(a), NativeText(b)) <= 0; }
uint8_t Eq(const Wide* a, const Wide* b) { return NativeText(a) == NativeText(b); }
uint8_t Neq(const Wide* a, const Wide* b) { return NativeText(a) != NativeText(b); }
// Counts characters, whatever number of bytes they would take as UTF-8.
int32_t Len(const Wide* s) { return static_cast<int32_t>(NativeText(s).size()); }
void Range(RangeValue* result, const Wide* s) { *result = RangeOf(NativeText(s).size()); }
void AddAssignCode(Wide* a, int32_t code) {
    if (a != nullptr) StringNatives::AddAssign(*a, static_cast<char32_t>(code));
}
void Insert(Wide* a, int32_t pos, const Wide* b) {
    // Copied for the same reason as in the byte version: b may be a itself.
    if (a != nullptr) StringNatives::Insert(*a, pos, Wide(NativeText(b)));
}
void Remove(Wide* a, int32_t pos, int32_t count) {
    if (a != nullptr) StringNatives::Remove(*a, pos, count);
}
int32_t Index(const Wide* a, int32_t i) { return CharacterAt(a, i); }
void Newindex(Wide* a, int32_t i, int32_t b) { StoreCharacter(a, i, b); }
void NewindexRange(Wide* a, const RangeValue* range, const Wide* replacement) { StoreSliceOrFail(a, range, replacement); }
void* Split(const Wide* a, const Wide* separator) {
    // WStringType marks the elements as wide texts, matching the pointers SplitArray stores for
    // this width.
    return SplitArray(WStringType, NativeText(a), NativeText(separator));
}
Wide* Join(const Wide* separator, const void* pieces) {
    // Each slot is read as a pointer to a wide text, so pieces has to be an array such as the wide
    // Split makes.
    return ScriptTextNew(TextNatives::Join(NativeText(separator), TextsOf<Wide>(pieces)));
}
Wide* JoinCharacters(const Wide* separator, const void* characters) {
    return ScriptTextNew(TextNatives::Join(NativeText(separator), CharacterTexts<Wide>(CharactersOf(characters))));
}
// Nothing is decoded: each 32-bit unit becomes one element, so FromCharArray below restores the
// same text.
void* ToCharArray(const Wide* w) { return CharArray(NativeText(w)); }
Wide* FromCharArray(const void* characters) { return ScriptTextNew(CharactersOf(characters)); }

} // namespace TextNatives::WideScript
