/*
 * Copies, clears and releases the settings of a script action part so that the counts of shared
 * texts and option lists stay right. One template does the work for the five value structs: its
 * member pointers say which text and which list a struct owns, and the functions in the namespace
 * below forward to it. The config object embeds these structs by value, and its destructor gives
 * back what they hold member by member. Init and Clone write over storage without releasing
 * anything, while Assign and CleanUp release what was there.
 */
#include "orlin/runtime/ActionPartConfigNatives.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/NativeObject.h"

#include <cstddef>

// Generated code reaches the members at these places.
static_assert(offsetof(or_ActionPartConfig, isIf) == 16);
// The places follow from the struct sizes: link1 at 32 plus 16 gives link2 at 48, integers at 64
// plus 24 gives integer1 at 88, and the 32-byte integers then start at 120 and 152. Adding or
// widening a member moves everything behind it, so generated code would have to change with it.
static_assert(offsetof(or_ActionPartConfig, group) == 24);
static_assert(offsetof(or_ActionPartConfig, link1) == 32);
static_assert(offsetof(or_ActionPartConfig, link2) == 48);
static_assert(offsetof(or_ActionPartConfig, integers) == 64);
static_assert(offsetof(or_ActionPartConfig, integer1) == 88);
static_assert(offsetof(or_ActionPartConfig, integer2) == 120);
static_assert(offsetof(or_ActionPartConfig, integer3) == 152);
static_assert(offsetof(or_ActionPartConfig, path) == 184);
static_assert(offsetof(or_ActionPartConfig, string) == 200);
static_assert(offsetof(or_ActionPartConfig, link1Filter) == 224);
static_assert(offsetof(or_ActionPartConfig, altLinkFilter) == 232);
static_assert(offsetof(or_ActionPartConfig, stringFilter) == 240);
// The flag at 8 takes one byte, and the 32-bit number behind it is aligned to 12.
static_assert(offsetof(ScriptConfigLink, control) == 12);
static_assert(offsetof(ScriptConfigIntegers, useInt3) == 4 && offsetof(ScriptConfigIntegers, pointLabel) == 8 &&
              offsetof(ScriptConfigIntegers, pointDialog) == 16);
static_assert(offsetof(ScriptConfigInteger, val) == 20 && offsetof(ScriptConfigInteger, options) == 24);
static_assert(offsetof(ScriptConfigLinkP, filter) == 12);
static_assert(offsetof(ScriptConfigLinkS, use) == 8 && offsetof(ScriptConfigLinkS, options) == 16);

namespace {

// Taken by reference so that the member itself becomes null and a second release finds nothing to
// give back.
void ConfigReleaseText(std::string*& text) {
    ScriptTextRelease(text);
    text = nullptr;
}

void ConfigReleaseList(void*& list) {
    ScriptObjectRelease(list);
    list = nullptr;
}

// What every struct of the family does the same way, by its text member
// and its option list (none for the three without one).
template <class T, std::string* T::*Text, void* T::*Options> struct TConfigValue {
    // Overwrites without a release: called on a filled struct, it would lose the shares held
    // there.
    static void Init(T* f) { *f = T(); }

    static void CleanUp(T* s) {
        std::string* text = s->*Text;
        ScriptTextRelease(text);
        // The test must be made at compile time, because going through a null member pointer is
        // undefined.
        if constexpr (Options != nullptr) ScriptObjectRelease(s->*Options);
        *s = T();
    }

    static void Clone(T* to, const T* from) {
        *to = *from;
        // The struct copy only duplicated the pointers. The text is replaced by a counted share,
        // while the list keeps its pointer and just gains a count.
        to->*Text = ScriptTextShare(from->*Text);
        if constexpr (Options != nullptr) ScriptObjectAddRef(to->*Options);
    }

    // The new shares are taken before the old ones go, so a value given
    // itself (or a text both already share) keeps what it holds.
    static void Assign(T* a, const T* b) {
        // Saved before the struct copy overwrites it. The target must already hold a valid value,
        // since leftover bytes in raw storage would be released as if they were a text.
        std::string* const oldText = a->*Text;
        std::string* const newText = ScriptTextShare(b->*Text);
        void* oldOptions = nullptr;
        void* newOptions = nullptr;
        if constexpr (Options != nullptr) {
            oldOptions = a->*Options;
            newOptions = b->*Options;
            ScriptObjectAddRef(newOptions);
        }
        *a = *b;
        // The struct copy brought over b's own pointer; the share counted above takes its place.
        a->*Text = newText;
        if constexpr (Options != nullptr) a->*Options = newOptions;
        ScriptTextRelease(oldText);
        // For the structs without a list this is still null.
        ScriptObjectRelease(oldOptions);
    }

    static EngineValueNatives::TValueRoutines Routines() {
        // Filled by position: clean-up, clone, assign. The lambdas capture nothing, so they
        // convert to plain function pointers.
        return {[](void* value) { CleanUp(static_cast<T*>(value)); },
                [](void* to, const void* from) { Clone(static_cast<T*>(to), static_cast<const T*>(from)); },
                [](void* to, const void* from) { Assign(static_cast<T*>(to), static_cast<const T*>(from)); }};
    }
};

using TLink = TConfigValue<ScriptConfigLink, &ScriptConfigLink::text, nullptr>;
using TIntegers = TConfigValue<ScriptConfigIntegers, &ScriptConfigIntegers::pointLabel, nullptr>;
using TInteger = TConfigValue<ScriptConfigInteger, &ScriptConfigInteger::text, &ScriptConfigInteger::options>;
using TLinkP = TConfigValue<ScriptConfigLinkP, &ScriptConfigLinkP::text, nullptr>;
using TLinkS = TConfigValue<ScriptConfigLinkS, &ScriptConfigLinkS::text, &ScriptConfigLinkS::options>;

} // namespace

// The embedded structs have no destructors of their own, so each text and list they own has to be
// named here: seven lists and nine texts. A new owning member that is not added to these loops
// would never be released.
or_ActionPartConfig::~or_ActionPartConfig() {
    for (void** list : {&link1Filter, &altLinkFilter, &stringFilter, &integer1.options, &integer2.options,
                        &integer3.options, &string.options})
        ConfigReleaseList(*list);
    for (std::string** text : {&string.text, &path.text, &integer3.text, &integer2.text, &integer1.text,
                               &integers.pointLabel, &link2.text, &link1.text, &group})
        ConfigReleaseText(*text);
}

namespace ActionPartConfigNatives {

or_ActionPartConfig* ConfigInit() { return NewNativeObject<or_ActionPartConfig>(); }

void LinkInit(ScriptConfigLink* f) { TLink::Init(f); }
void LinkCleanUp(ScriptConfigLink* s) { TLink::CleanUp(s); }
void LinkAssign(ScriptConfigLink* a, const ScriptConfigLink* b) { TLink::Assign(a, b); }
void IntegersInit(ScriptConfigIntegers* f) { TIntegers::Init(f); }
void IntegersCleanUp(ScriptConfigIntegers* s) { TIntegers::CleanUp(s); }
void IntegersAssign(ScriptConfigIntegers* a, const ScriptConfigIntegers* b) { TIntegers::Assign(a, b); }
void IntegerInit(ScriptConfigInteger* f) { TInteger::Init(f); }
void IntegerCleanUp(ScriptConfigInteger* s) { TInteger::CleanUp(s); }
void IntegerAssign(ScriptConfigInteger* a, const ScriptConfigInteger* b) { TInteger::Assign(a, b); }
void LinkPInit(ScriptConfigLinkP* f) { TLinkP::Init(f); }
void LinkPCleanUp(ScriptConfigLinkP* s) { TLinkP::CleanUp(s); }
void LinkPAssign(ScriptConfigLinkP* a, const ScriptConfigLinkP* b) { TLinkP::Assign(a, b); }
void LinkSInit(ScriptConfigLinkS* f) { TLinkS::Init(f); }
void LinkSCleanUp(ScriptConfigLinkS* s) { TLinkS::CleanUp(s); }
void LinkSAssign(ScriptConfigLinkS* a, const ScriptConfigLinkS* b) { TLinkS::Assign(a, b); }

// Clone has no entry of its own among the functions above; it is handed out through these
// routines.
EngineValueNatives::TValueRoutines LinkRoutines() { return TLink::Routines(); }
EngineValueNatives::TValueRoutines IntegersRoutines() { return TIntegers::Routines(); }
EngineValueNatives::TValueRoutines IntegerRoutines() { return TInteger::Routines(); }
EngineValueNatives::TValueRoutines LinkPRoutines() { return TLinkP::Routines(); }
EngineValueNatives::TValueRoutines LinkSRoutines() { return TLinkS::Routines(); }

} // namespace ActionPartConfigNatives
