#pragma once

// What the engine API leaves out today, each entry with the reason. The
// census fails on an entry found but not here and on one here that is no
// longer out, so this list is exactly today's gaps.

#include <span>

struct TApiGap {
    const char* entry;
    const char* reason;
};

constexpr const char* kCasts = "the basic kinds convert by the language's casts, which the class leaves to them";
constexpr const char* kValueRoutines =
    "a value routine the code generator calls itself (release and copy of a text), no member a script names";
constexpr const char* kLenMethod =
    "the first string class declares Len as a method, which the library and scripts call as Len(); a property "
    "cannot share the name";

// Declared, but the entry fails the call saying it is not built yet: none.
inline constexpr std::span<const TApiGap> kNotBuiltGaps;

// Records of the binding tables that no declaration carries.
inline constexpr TApiGap kUndeclaredGaps[] = {
    {"method char::Init", kCasts},
    {"method double::Init", kCasts},
    {"method float::Init", kCasts},
    {"method int::Init", kCasts},
    {"method long::Init", kCasts},
    {"method range::Init", "a range is made by its literal (a..b), which the class leaves to it"},
    {"method string::CleanUp", kValueRoutines},
    {"method string::Clone", kValueRoutines},
    {"method wstring::CleanUp", kValueRoutines},
    {"property string::Len", kLenMethod},
};

// Names of the reference list that nothing declares.
inline constexpr TApiGap kMissingGaps[] = {
    {"class ArrayEnumerator",
     "foreach over an array is emitted as an indexed loop; no enumerator class stands behind it"},
    {"class any", "the any kind has no members, and no class is made for it"},
    {"method char::Init", kCasts},
    {"method double::Init", kCasts},
    {"method float::Init", kCasts},
    {"method int::Init", kCasts},
    {"method long::Init", kCasts},
    {"method range::Init", "a range is made by its literal (a..b), which the class leaves to it"},
    {"method string::CleanUp", kValueRoutines},
    {"method string::Clone", kValueRoutines},
    {"method wstring::CleanUp", kValueRoutines},
    {"property string::Len", kLenMethod},
};

// Natives of the binding tables that no declaration carries as its entry:
// the code generator reaches them, or does their work, itself.
constexpr const char* kTextEmitter =
    "the text emitter emits the call itself, through its own entry, where a script names the declared member";
inline constexpr TApiGap kUnreachedGaps[] = {
    {"native char::Init", kCasts},
    {"native range::Init", "a range is made by its literal (a..b), which the class leaves to it"},
    {"native string::Assign", kValueRoutines},
    {"native string::CleanUp", kValueRoutines},
    {"native string::Clone", kValueRoutines},
    {"native string::Eq", kTextEmitter},
    {"native string::Substring", kTextEmitter},
    {"native wstring::Assign", kValueRoutines},
    {"native wstring::CleanUp", kValueRoutines},
    {"native wstring::Clone", kValueRoutines},
};
