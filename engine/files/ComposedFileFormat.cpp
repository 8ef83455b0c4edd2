#include "files/ComposedFileFormat.h"

#include "platform/wxString.h"

namespace {

constexpr wchar_t kKindLetters[] = L"kscmgio";

} // namespace

wchar_t ComposedKindLetter(uint32_t kind) {
    return kind <= kComposedOther ? kKindLetters[kind] : L'k';
}

int ComposedKindOfLetter(wchar_t letter) {
    for (int kind = 0; kind <= static_cast<int>(kComposedOther); ++kind)
        if (kKindLetters[kind] == letter) return kind;
    return -1;
}

uint32_t ComposedNameHash(const wxString& path) {
    // The right shifts bring bits above bit 31 down, so this differs from the
    // 32-bit form of the hash once the accumulator grows: keep it 64-bit.
    uint64_t h = 0;
    for (const wchar_t* c = path.wc_str(); *c != 0; ++c) {
        const wchar_t code = *c == L'\\' ? L'/' : *c;
        h += static_cast<uint64_t>(static_cast<int64_t>(code));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return static_cast<uint32_t>(h);
}
