#include "ui/toolkit/RegexMatches.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace {

constexpr size_t kJitTextBytes = 64 * 1024;

} // namespace

bool ForEachMatch(const std::string& pattern, const std::string& text,
                  const std::function<void(const MatchSlots&)>& visit) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), PCRE2_UTF, &error,
                      &errorOffset, nullptr),
        &pcre2_code_free);
    if (!code) return false;
    // A long text (a script's function outline) is searched many times over;
    // on a short one compiling for the JIT costs more than it saves. Without
    // the JIT the search runs interpreted.
    if (text.size() >= kJitTextBytes) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create(MatchSlots().size() / 2, nullptr), &pcre2_match_data_free);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.c_str());
    const uint32_t pairs = pcre2_get_ovector_count(match.get());
    MatchSlots slots;
    size_t b = 0;
    // The first search checks that the whole text is valid UTF-8 (else
    // nothing matches); later ones skip that check, which would otherwise
    // read the rest of the text again for every match.
    uint32_t options = 0;
    while (b < text.size()) {
        if (pcre2_match(code.get(), subject, text.size(), b, options, match.get(), nullptr) < 0) break;
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
        slots.fill(-1);
        for (uint32_t i = 0; i < 2 * pairs && i < slots.size(); ++i)
            if (ovector[i] != PCRE2_UNSET) slots[i] = int64_t(ovector[i]);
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
