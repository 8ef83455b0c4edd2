/*
 * Carries out the string operations of scripts on byte strings and on wide strings of char32_t,
 * both passed as pointers to their text. Functions that read take null as the empty text; those
 * that append leave a null target alone. Copying a text that is not null shares it instead of
 * duplicating its characters, and each holder gives its share back through the matching clean-up.
 * The slot functions work on memory that holds such a pointer: the wide ones directly, the byte
 * string ones as operations registered for array elements.
 */
#include "orlin/codegen/ScriptStrings.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TextForms.h"
#include "orlin/runtime/TextNatives.h"

#include <charconv>
#include <cstring>
#include <unordered_set>

namespace {

const std::string& TextOf(const std::string* text) {
    static const std::string empty;
    return text != nullptr ? *text : empty;
}

} // namespace

std::string* ScriptStringInit() { return ScriptTextNew(std::string()); }

std::string* ScriptStringInitChar(const char* text) { return ScriptTextNew(std::string(text != nullptr ? text : "")); }

// Null becomes a new empty text, so the result can be appended to, which a null target would
// ignore.
std::string* ScriptStringCopy(const std::string* text) {
    return text != nullptr ? ScriptTextShare(text) : ScriptStringInit();
}

std::string* ScriptStringUnique(std::string* text) { return ScriptTextUnique(text); }

// Appends in place without a copy: other holders of the same text would see the change, so a
// shared text goes through ScriptStringUnique first.
void ScriptStringAddAssignInt(std::string* text, int32_t value) {
    if (text == nullptr) return;
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. No terminator is written.
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    // By count: the iterator form goes through a general replace.
    text->append(digits, static_cast<size_t>(written.ptr - digits));
}

void ScriptStringAddAssign(std::string* text, const std::string* more) {
    if (text == nullptr) return;
    // Here more cannot be null, as it equals text. "ab" added to itself gives "abab".
    if (text == more) text->append(std::string(*more));
    else text->append(TextOf(more));
}

void ScriptStringAddAssignChar(std::string* text, const char* more) {
    if (text == nullptr || more == nullptr) return;
    // Literal pieces of one character are common (a space, a comma) and
    // need no length measured.
    if (more[0] != '\0' && more[1] == '\0') text->push_back(more[0]);
    else text->append(more);
}

void ScriptStringCleanUp(std::string* text) { ScriptTextRelease(text); }

// Counts bytes, not characters: "é" in UTF-8 has length 2.
int32_t ScriptStringLen(const std::string* text) { return static_cast<int32_t>(TextOf(text).size()); }

int32_t ScriptStringEq(const std::string* a, const std::string* b) {
    // Also settles null against null; null against an empty text goes on and is equal by size 0.
    if (a == b) return 1;
    const std::string& x = TextOf(a);
    const std::string& y = TextOf(b);
    if (x.size() != y.size()) return 0;
    // Keys and words are mostly short: compared here rather than through a
    // library call that costs more than the comparison.
    if (x.size() <= 16) {
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i]) return 0;
        return 1;
    }
    return std::memcmp(x.data(), y.data(), x.size()) == 0 ? 1 : 0;
}

int32_t ScriptStringEqualsText(const std::string* a, const char* b) { return TextOf(a) == (b != nullptr ? b : "") ? 1 : 0; }

// The position is in bytes, -1 when the part does not occur. An empty or null part is found at 0,
// even in an empty text.
int32_t ScriptStringIndexOf(const std::string* text, const std::string* part) {
    const size_t at = TextOf(text).find(TextOf(part));
    return at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

std::u32string* ScriptWideInit() { return ScriptTextNew(std::u32string()); }

std::u32string* ScriptWideInitChar(const char* text) {
    return ScriptTextNew(text != nullptr ? TextNatives::DecodedUtf8(text) : std::u32string());
}

std::u32string* ScriptWideCopy(const std::u32string* text) {
    return text != nullptr ? ScriptTextShare(text) : ScriptWideInit();
}

std::u32string* ScriptWideUnique(std::u32string* text) { return ScriptTextUnique(text); }

void ScriptWideAddAssign(std::u32string* text, const std::u32string* more) {
    if (text == nullptr || more == nullptr) return;
    if (text == more) text->append(std::u32string(*more));
    else text->append(*more);
}

void ScriptWideAddAssignChar(std::u32string* text, const char* more) {
    if (text != nullptr && more != nullptr) text->append(TextNatives::DecodedUtf8(more));
}

void ScriptWideAddAssignString(std::u32string* text, const std::string* more) {
    if (text != nullptr && more != nullptr) text->append(TextNatives::DecodedUtf8(*more));
}

void ScriptWideCleanUp(std::u32string* text) { ScriptTextRelease(text); }

namespace {

// value is the address of a slot holding the pointer, not the text itself; memcpy reads it without
// asking for alignment.
std::u32string* WideAt(const void* value) {
    std::u32string* text;
    std::memcpy(&text, value, sizeof text);
    return text;
}

void PutWide(void* value, std::u32string* text) { std::memcpy(value, &text, sizeof text); }

} // namespace

void ScriptWideRelease(void* value) {
    ScriptTextRelease(WideAt(value));
    // The slot must not keep the address of a text that may be gone.
    PutWide(value, nullptr);
}

// Overwrites the destination without releasing what it held, so it is for slots that hold no text
// yet; ScriptWideAssignInto is for filled ones.
void ScriptWideCloneInto(void* destination, const void* source) { PutWide(destination, ScriptTextShare(WideAt(source))); }

// The new text is held before the old one goes: a text assigned over
// itself stays.
void ScriptWideAssignInto(void* destination, const void* source) {
    std::u32string* old = WideAt(destination);
    PutWide(destination, ScriptTextShare(WideAt(source)));
    ScriptTextRelease(old);
}

std::u32string* ScriptWideFromString(const std::string* text) {
    return ScriptTextNew(TextNatives::DecodedUtf8(TextOf(text)));
}

std::string* ScriptWideToString(const std::u32string* text) {
    return ScriptTextNew(TextForms::Utf8(text != nullptr ? *text : std::u32string()));
}

std::string* ScriptIntToString(int32_t value) { return TextForms::Int(value); }
std::string* ScriptLongToString(int64_t value) { return TextForms::Long(value); }
std::string* ScriptFloatToString(float value) { return TextForms::Float(value); }
std::string* ScriptDoubleToString(double value) { return TextForms::Double(value); }
// Any value other than 0 counts as true: 5 is passed on as 1.
std::string* ScriptBoolToString(int32_t value) { return TextForms::Bool(value != 0 ? 1 : 0); }

const char* ScriptLiteralText(const std::string& text) {
    // A set's nodes keep their place: the texts' addresses stay valid.
    static std::unordered_set<std::string> kept;
    // Nothing is ever erased, and an equal text gets the address kept the first time.
    return kept.insert(text).first->c_str();
}

namespace {

// Elements may sit at any 8-byte multiple behind the array's header.
std::string* ElementText(const void* element) {
    std::string* text;
    std::memcpy(&text, element, sizeof text);
    return text;
}

void SetElementText(void* element, std::string* text) { std::memcpy(element, &text, sizeof text); }

} // namespace

void RegisterStringElementOps() {
    TElementOps ops;
    ops.cleanup = [](void* element) { ScriptTextRelease(ElementText(element)); };
    ops.init = [](void* element) { SetElementText(element, ScriptStringInit()); };
    ops.assign = [](void* destination, const void* source) {
        std::string* old = ElementText(destination);
        // The copy comes before the release, so an element assigned to itself keeps its text. A
        // null source element arrives as a new empty text.
        SetElementText(destination, ScriptStringCopy(ElementText(source)));
        ScriptTextRelease(old);
    };
    // Unlike assign, this does not release the old content: the destination must be an element not
    // yet set up, or its text would leak.
    ops.clone = [](void* destination, const void* source) {
        SetElementText(destination, ScriptStringCopy(ElementText(source)));
    };
    SetStringElementOps(ops);
}
