#include "orlin/analysis/ScriptText.h"

#include "orlin/analysis/ScriptBlockPool.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace {

// In front of the text; 16 bytes keep the text as aligned as the block.
struct alignas(16) TTextHeader {
    std::atomic<int32_t> count{1};
};
static_assert(sizeof(TTextHeader) == 16);

template <class Text> TTextHeader* HeaderOf(const Text* text) {
    return reinterpret_cast<TTextHeader*>(reinterpret_cast<char*>(const_cast<Text*>(text)) - sizeof(TTextHeader));
}

// Every block is a header and a text object (a long text's characters live
// apart), so both widths' blocks have one size.
constexpr size_t kBlockSize = sizeof(TTextHeader) + sizeof(std::string);
static_assert(sizeof(std::u32string) == sizeof(std::string));

template <class Text> Text* New(Text&& text) {
    void* block = ScriptBlockTake(kBlockSize);
    if (block == nullptr) return nullptr;
    new (block) TTextHeader();
    return new (static_cast<char*>(block) + sizeof(TTextHeader)) Text(std::move(text));
}

template <class Text> Text* Share(const Text* text) {
    if (text != nullptr) HeaderOf(text)->count.fetch_add(1, std::memory_order_relaxed);
    return const_cast<Text*>(text);
}

template <class Text> void Release(const Text* text) {
    if (text == nullptr) return;
    TTextHeader* header = HeaderOf(text);
    if (header->count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    text->~Text();
    header->~TTextHeader();
    ScriptBlockGive(header, kBlockSize);
}

template <class Text> Text* Unique(Text* text) {
    if (text == nullptr) return New(Text());
    // A count of 1 cannot rise under us: only this holder could share it.
    if (HeaderOf(text)->count.load(std::memory_order_acquire) == 1) return text;
    Text* own = New(Text(*text));
    if (own == nullptr) return text;
    Release(text);
    return own;
}

template <class Text> int32_t Shares(const Text* text) {
    return text != nullptr ? HeaderOf(text)->count.load(std::memory_order_acquire) : 0;
}

} // namespace

std::string* ScriptTextNew(std::string text) { return New(std::move(text)); }
std::u32string* ScriptTextNew(std::u32string text) { return New(std::move(text)); }
std::string* ScriptTextShare(const std::string* text) { return Share(text); }
std::u32string* ScriptTextShare(const std::u32string* text) { return Share(text); }
void ScriptTextRelease(const std::string* text) { Release(text); }
void ScriptTextRelease(const std::u32string* text) { Release(text); }
std::string* ScriptTextUnique(std::string* text) { return Unique(text); }
std::u32string* ScriptTextUnique(std::u32string* text) { return Unique(text); }
int32_t ScriptTextShares(const std::string* text) { return Shares(text); }
int32_t ScriptTextShares(const std::u32string* text) { return Shares(text); }
