/*
 * Runs PCRE2 searches for script Regex objects and hands back ranges, texts or arrays. RegexInit
 * compiles the pattern and sizes the storage; after that every search goes through Step, which
 * picks up the cached subject at offset, writes the group positions into vector and moves offset
 * on. The Before, After and Group calls only read vector and subject, so they describe the last
 * successful Step. The whole-text operations set offset to 0 first, because Step continues the
 * running iteration when it gets the same text again.
 */
#include "orlin/runtime/RegexNatives.h"

#include "orlin/analysis/StringNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "platform/Log.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kRegexDepthLimit = 3500;

// Every pattern shares one match context: the limit on backtracking depth.
pcre2_match_context* SharedMatchContext() {
    // Built once on first use and kept for the whole process. If creation fails it stays null, and
    // pcre2_match then runs with its default limits.
    static pcre2_match_context* const context = [] {
        pcre2_match_context* made = pcre2_match_context_create(nullptr);
        if (made != nullptr) pcre2_set_depth_limit(made, kRegexDepthLimit);
        return made;
    }();
    return context;
}

bool IsRegexOption(char letter) {
    return letter == 'g' || letter == 'i' || letter == 'm' || letter == 's' || letter == 'u';
}

int32_t PairStart(const or_Regex* self, int32_t pair) { return self->vector[static_cast<size_t>(pair) * 2]; }
int32_t PairEnd(const or_Regex* self, int32_t pair) { return self->vector[static_cast<size_t>(pair) * 2 + 1]; }

// The end is inclusive here while vector excludes it, so callers pass end - 1. A match with pair
// (2, 5) in an 8-byte subject gives (0, 1) before, (2, 4) for group 0 and (5, 7) after. An empty
// stretch has its end one below its start, such as (0, -1), which differs from the (-1, -1) of a
// missing position.
void SetRange(RangeValue* result, int32_t start, int32_t end) { *result = RangeValue{start, end, 1, 0}; }

// The bytes of the UTF-8 character at the position (1 past the end or for a
// stray byte).
int32_t CharacterLength(const std::string& text, int32_t at) {
    if (at < 0 || static_cast<size_t>(at) >= text.size()) return 1;
    const auto lead = static_cast<unsigned char>(text[static_cast<size_t>(at)]);
    const int32_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min<int32_t>(bytes, static_cast<int32_t>(text.size()) - at);
}

std::string Piece(const std::string& text, int32_t from, int32_t to) {
    const auto size = static_cast<int32_t>(text.size());
    // Clamped in this order, to is never below from and substr never gets a start past the end,
    // which would throw.
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

void UseSubject(or_Regex* self, const std::string& text) {
    // Compared by content, so a script can call Match with equal text in a loop and walk on, even
    // from another string object. It also makes Step(self, self->subject) return here before
    // subject is assigned to itself.
    if (text == self->subject) return;
    self->subject = text;
    self->length = static_cast<int32_t>(text.size());
    self->offset = 0;
    self->subjectChecked = false;
}

// One step of the iteration over the text.
bool Step(or_Regex* self, const std::string& text) {
    UseSubject(self, text);
    // An empty subject ends here without a search, so even a pattern that can match nothing finds
    // no match in it.
    if (self->offset >= self->length) return false;
    // The subject's UTF-8 is checked on its first search only: invalid text
    // then never matches, and later searches trust it.
    const uint32_t options = self->subjectChecked ? PCRE2_NO_UTF_CHECK : 0;
    const int rc = pcre2_match(self->code, reinterpret_cast<PCRE2_SPTR>(self->subject.data()),
                               static_cast<PCRE2_SIZE>(self->length), static_cast<PCRE2_SIZE>(self->offset), options,
                               self->matchData, SharedMatchContext());
    if (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21) {
        // With offset at the end, further calls with the same text stop at the check above and are
        // not validated again.
        self->offset = self->length;
        return false;
    }
    self->subjectChecked = true;
    // No match, or an error such as reaching the depth limit, leaves offset and vector as they
    // were, so the groups of the last match stay readable.
    if (rc < 0) return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(self->matchData);
    const uint32_t available = pcre2_get_ovector_count(self->matchData);
    for (int32_t pair = 0; pair < self->pairs; ++pair) {
        // PCRE2 marks groups that took no part as PCRE2_UNSET. For (a)|(b) on "b", pairs is 3 and
        // vector becomes 0, 1, -1, -1, 0, 1.
        const bool set = static_cast<uint32_t>(pair) < available && ovector[pair * 2] != PCRE2_UNSET;
        self->vector[static_cast<size_t>(pair) * 2] = set ? static_cast<int32_t>(ovector[pair * 2]) : -1;
        self->vector[static_cast<size_t>(pair) * 2 + 1] = set ? static_cast<int32_t>(ovector[pair * 2 + 1]) : -1;
    }
    const int32_t start = PairStart(self, 0);
    const int32_t end = PairEnd(self, 0);
    // An empty match must still move offset, or the next search would find it again. If a two-byte
    // letter starts at byte 1, an empty match there moves offset to 3, which keeps the next start
    // on a character boundary, as PCRE2_NO_UTF_CHECK requires.
    self->offset = end > start ? end : end + CharacterLength(self->subject, end);
    return true;
}

std::string GroupPiece(const or_Regex* self, int32_t index) {
    if (index < 0 || index >= self->pairs || PairStart(self, index) < 0) return {};
    return Piece(self->subject, PairStart(self, index), PairEnd(self, index));
}

void Expand(const or_Regex* self, const std::string& replace, std::string& out) {
    for (size_t i = 0; i < replace.size(); ++i) {
        const char c = replace[i];
        if (c != '$' || i + 1 >= replace.size()) {
            out += c;
            continue;
        }
        const char next = replace[i + 1];
        if (next >= '0' && next <= '9') {
            const int32_t group = next - '0';
            // With one group in the pattern pairs is 2, so "$1" gives group 1, "$5" the whole
            // match, and "$12" group 1 followed by a literal 2.
            out += GroupPiece(self, group < self->pairs ? group : 0);
        } else {
            out += c;
            out += next;
        }
        // Both characters are consumed, so "$$1" is copied as written and the "$1" inside it is
        // not expanded.
        ++i;
    }
}

void* InvokeOf(void* callback) {
    void** table = *static_cast<void***>(callback);
    return table != nullptr ? table[2] : nullptr;
}

} // namespace

or_Regex::~or_Regex() {
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
}

or_Regex* RegexInit(const std::string* regex, const std::string* options) {
    for (const char letter : ScriptText(options)) {
        if (IsRegexOption(letter)) continue;
        if (GetLogLevel() >= 0) {
            const wchar_t name[2] = {static_cast<wchar_t>(static_cast<unsigned char>(letter)), 0};
            Log(0, L"Regex: option '%s' is not one of g, i, m, s, u", name);
        }
        // No failure is recorded here, so the script just receives null, unlike the compile error
        // below.
        return nullptr;
    }
    const std::string& pattern = ScriptText(regex);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF, &error,
                                     &errorOffset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR text[256];
        pcre2_get_error_message(error, text, sizeof text);
        char message[400];
        std::snprintf(message, sizeof message, "regex compile fail at %d: %s", static_cast<int>(errorOffset),
                      reinterpret_cast<const char*>(text));
        RuntimeFailLater(message);
        return nullptr;
    }
    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    or_Regex* self = NewNativeObject<or_Regex>();
    if (self == nullptr) {
        pcre2_code_free(code);
        RuntimeFailLater("out of memory");
        return nullptr;
    }
    self->code = code;
    self->pairs = static_cast<int32_t>(captures) + 1;
    self->matchData = pcre2_match_data_create(static_cast<uint32_t>(self->pairs), nullptr);
    self->vector.assign(static_cast<size_t>(self->pairs) * 2, 0);
    if (self->matchData == nullptr) {
        ScriptObjectRelease(self);
        RuntimeFailLater("out of memory");
        return nullptr;
    }
    return self;
}

uint8_t RegexMatch(or_Regex* self, const std::string* text) { return Step(self, ScriptText(text)) ? 1 : 0; }

void RegexBeforeMatch(RangeValue* result, or_Regex* self) {
    const int32_t start = PairStart(self, 0);
    if (start < 0) SetRange(result, -1, -1);
    else SetRange(result, 0, start - 1);
}

void RegexAfterMatch(RangeValue* result, or_Regex* self) {
    const int32_t end = PairEnd(self, 0);
    if (end < 0) SetRange(result, -1, -1);
    else SetRange(result, end, self->length - 1);
}

void RegexGroup(RangeValue* result, or_Regex* self, int32_t index) {
    if (index < 0 || index >= self->pairs || PairStart(self, index) < 0) SetRange(result, -1, -1);
    else SetRange(result, PairStart(self, index), PairEnd(self, index) - 1);
}

void RegexBeforeMatchText(std::string** result, or_Regex* self) {
    const int32_t start = PairStart(self, 0);
    SetScriptText(result, start < 0 ? std::string() : Piece(self->subject, 0, start));
}

void RegexAfterMatchText(std::string** result, or_Regex* self) {
    const int32_t end = PairEnd(self, 0);
    SetScriptText(result, end < 0 ? std::string() : Piece(self->subject, end, self->length));
}

void RegexGroupText(std::string** result, or_Regex* self, int32_t index) {
    SetScriptText(result, GroupPiece(self, index));
}

void RegexMatchAll(or_Regex* self, const std::string* text, void* callback) {
    // The walk holds no C++ object of its own: a callback that fails leaves
    // nothing behind. A callback that hands the object another text moves
    // the walk onto it.
    self->offset = 0;
    UseSubject(self, ScriptText(text));
    auto invoke = reinterpret_cast<RegexCallbackInvoke>(callback != nullptr ? InvokeOf(callback) : nullptr);
    while (Step(self, self->subject))
        if (invoke != nullptr) invoke(callback, self);
}

void RegexReplace(std::string** result, or_Regex* self, const std::string* text, const std::string* replace) {
    self->offset = 0;
    const std::string& subject = ScriptText(text);
    const std::string& with = ScriptText(replace);
    const bool expand = with.find('$') != std::string::npos;
    // Locals with destructors can be used here because no script code runs inside the loop, unlike
    // in RegexMap.
    std::string out;
    int32_t previous = 0;
    while (Step(self, subject)) {
        out += Piece(subject, previous, PairStart(self, 0));
        if (expand) Expand(self, with, out);
        else out += with;
        // With pattern x*, replacement "-" and text "ab", the empty matches at 0 and 1 give
        // "-a-b": a character that offset skips is copied by the next Piece, since previous stays
        // at the end of the match.
        previous = PairEnd(self, 0);
    }
    out += Piece(subject, previous, static_cast<int32_t>(subject.size()));
    SetScriptText(result, std::move(out));
}

void RegexMap(std::string** result, or_Regex* self, const std::string* text, void* callback) {
    self->offset = 0;
    self->mapped.clear();
    UseSubject(self, ScriptText(text));
    auto invoke = reinterpret_cast<RegexMapInvoke>(callback != nullptr ? InvokeOf(callback) : nullptr);
    int32_t previous = 0;
    while (Step(self, self->subject)) {
        self->mapped += Piece(self->subject, previous, PairStart(self, 0));
        // Read before the callback runs, since the callback gets this same object and a Match
        // inside it would rewrite vector.
        previous = PairEnd(self, 0);
        if (invoke == nullptr) continue;
        std::string* piece = nullptr;
        invoke(&piece, callback, self);
        // A null piece drops the match from the result. Any other piece is copied and then
        // released by this loop.
        if (piece != nullptr) self->mapped += *piece;
        ScriptTextRelease(piece);
    }
    self->mapped += Piece(self->subject, previous, self->length);
    SetScriptText(result, std::move(self->mapped));
    self->mapped.clear();
}

void* RegexSplit(or_Regex* self, const std::string* text) {
    self->offset = 0;
    const std::string& subject = ScriptText(text);
    std::vector<std::string> pieces;
    int32_t previous = 0;
    while (Step(self, subject)) {
        pieces.push_back(Piece(subject, previous, PairStart(self, 0)));
        previous = PairEnd(self, 0);
    }
    // The tail is added even when empty: "a,b," split at "," gives "a", "b" and "".
    pieces.push_back(Piece(subject, previous, static_cast<int32_t>(subject.size())));
    return NewScriptStringArray(std::move(pieces));
}
