#include "ui/toolkit/RegexMatches.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>

namespace {

constexpr size_t kJitTextBytes = 64 * 1024;

} // namespace

namespace {

using CompiledPattern = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;
using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

// Null when the pattern does not compile.
CompiledPattern Compile(const std::string& pattern, size_t textSize) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    CompiledPattern code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), PCRE2_UTF,
                                       &error, &errorOffset, nullptr),
                         &pcre2_code_free);
    // A long text (a script's function outline) is searched many times over;
    // on a short one compiling for the JIT costs more than it saves. Without
    // the JIT the search runs interpreted.
    if (code && textSize >= kJitTextBytes) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    return code;
}

MatchData NewMatchData() {
    return MatchData(pcre2_match_data_create(MatchSlots().size() / 2, nullptr), &pcre2_match_data_free);
}

// The pairs a match set (its result counts them; 0: more than the data
// holds, all of it set); the groups after them took no part.
MatchSlots SlotsOf(pcre2_match_data* match, int result) {
    const uint32_t held = pcre2_get_ovector_count(match);
    const uint32_t pairs = result > 0 ? std::min(uint32_t(result), held) : held;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match);
    MatchSlots slots;
    slots.fill(-1);
    for (uint32_t i = 0; i < 2 * pairs && i < slots.size(); ++i)
        if (ovector[i] != PCRE2_UNSET) slots[i] = int64_t(ovector[i]);
    return slots;
}

} // namespace

bool ForEachMatch(const std::string& pattern, const std::string& text,
                  const std::function<void(const MatchSlots&)>& visit) {
    CompiledPattern code = Compile(pattern, text.size());
    if (!code) return false;
    MatchData match = NewMatchData();
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.c_str());
    MatchSlots slots;
    size_t b = 0;
    // The first search checks that the whole text is valid UTF-8 (else
    // nothing matches); later ones skip that check, which would otherwise
    // read the rest of the text again for every match.
    uint32_t options = 0;
    while (b < text.size()) {
        const int rc = pcre2_match(code.get(), subject, text.size(), b, options, match.get(), nullptr);
        if (rc < 0) break;
        options = PCRE2_NO_UTF_CHECK;
        slots = SlotsOf(match.get(), rc);
        if (slots[0] < 0) break;
        visit(slots);
        b = size_t(slots[1]);
        if (slots[1] > slots[0]) continue;
        ++b;
        while (b < text.size() && (static_cast<unsigned char>(text[b]) & 0xC0) == 0x80)
            ++b;
    }
    return true;
}

struct AnchoredMatches::Compiled {
    CompiledPattern code{nullptr, &pcre2_code_free};
    MatchData match = NewMatchData();
};

// The first try, at the text's start, checks that the whole text is valid
// UTF-8 as ForEachMatch's first search does; the others skip that check.
AnchoredMatches::AnchoredMatches(const std::string& pattern, const std::string& text_)
    : compiled(std::make_unique<Compiled>()), text(text_) {
    // Anchored, a search runs interpreted: the JIT takes only the search its
    // code was compiled for.
    compiled->code = Compile(pattern, 0);
    if (!compiled->code) return;
    const int rc = pcre2_match(compiled->code.get(), reinterpret_cast<PCRE2_SPTR>(text.c_str()), text.size(), 0,
                               PCRE2_ANCHORED, compiled->match.get(), nullptr);
    usable = rc >= 0 || rc == PCRE2_ERROR_NOMATCH;
}

AnchoredMatches::~AnchoredMatches() = default;

bool AnchoredMatches::At(size_t place, MatchSlots& slots) {
    if (!usable) return false;
    const int rc = pcre2_match(compiled->code.get(), reinterpret_cast<PCRE2_SPTR>(text.c_str()), text.size(), place,
                               PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, compiled->match.get(), nullptr);
    usable = rc >= 0 || rc == PCRE2_ERROR_NOMATCH;
    if (rc < 0) return false;
    slots = SlotsOf(compiled->match.get(), rc);
    return true;
}
