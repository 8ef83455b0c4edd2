#include "orlin/analysis/ScriptText.h"

#include "platform/AddressSanitizer.h"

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

// Released blocks a thread keeps for its next texts: a split of a large
// text makes a block per piece and its array lets them all go at once,
// which the general allocator serves and takes back at several times the
// cost. Up to kPoolLimit blocks are kept; a kept block is marked untouchable
// for the address sanitizer.
constexpr uint32_t kPoolLimit = 1u << 18;

struct TFreeBlock {
    TFreeBlock* next;
};

// Trivially destructible, so it stays readable while the thread's other
// objects are destroyed; closed from then on, when blocks go back at once.
struct TBlockPool {
    TFreeBlock* head = nullptr;
    uint32_t count = 0;
    bool closed = false;
};
thread_local TBlockPool pool;

// Hands the kept blocks back as the thread ends.
struct TBlockPoolCloser {
    ~TBlockPoolCloser() {
        pool.closed = true;
        while (pool.head != nullptr) {
            TFreeBlock* block = pool.head;
            TES_UNPOISON(block, kBlockSize);
            pool.head = block->next;
            ::operator delete(block);
        }
        pool.count = 0;
    }
};
thread_local TBlockPoolCloser poolCloser;

void* TakeBlock() {
    TFreeBlock* block = pool.head;
    if (block == nullptr) return ::operator new(kBlockSize, std::nothrow);
    TES_UNPOISON(block, kBlockSize);
    pool.head = block->next;
    --pool.count;
    return block;
}

void GiveBlock(void* memory) {
    if (pool.closed || pool.count >= kPoolLimit) {
        ::operator delete(memory);
        return;
    }
    // The closer must exist before the first block is kept, so it runs.
    (void)&poolCloser;
    auto* block = static_cast<TFreeBlock*>(memory);
    block->next = pool.head;
    pool.head = block;
    ++pool.count;
    TES_POISON(block, kBlockSize);
}

template <class Text> Text* New(Text&& text) {
    void* block = TakeBlock();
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
    GiveBlock(header);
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
