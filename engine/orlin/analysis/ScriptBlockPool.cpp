#include "orlin/analysis/ScriptBlockPool.h"

#include "platform/AddressSanitizer.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// Blocks are kept by their usable size in steps of 16 bytes, the
// allocator's own: list k holds blocks of at least 16k - 8 bytes, the
// usable part of its chunks of 16k. Larger blocks go straight back.
constexpr size_t kStep = 16;
constexpr size_t kFirstList = 2;
constexpr size_t kLists = 17;

// What one thread keeps at most of one size. Each size has its own limit:
// under one shared limit a size's many blocks (a large tree's) crowd out
// another's, whose blocks then come from the allocator scattered among the
// rest and are slower to read.
constexpr size_t kKeptBytes = size_t(16) << 20;

size_t Capacity(size_t list) {
    return list * kStep - 8;
}

// The list whose blocks can hold `size` bytes; kLists when none.
size_t ListFor(size_t size) {
    const size_t list = (size + 8 + kStep - 1) / kStep;
    return list < kFirstList ? kFirstList : list < kLists ? list : kLists;
}

// The list a block of `usable` bytes can serve; kLists when none.
size_t ListOf(size_t usable) {
    const size_t list = (usable + 8) / kStep;
    return list >= kFirstList && list < kLists ? list : kLists;
}

// A kept block's link to the next lies in its last word, which alone is
// left readable: the leak checker follows no pointer in marked memory, and
// a use after release mostly reads an object's first words.
void** LinkOf(void* block, size_t list) {
    return reinterpret_cast<void**>(static_cast<char*>(block) + Capacity(list) - sizeof(void*));
}

// Trivially destructible, so it stays readable while the thread's other
// objects are destroyed; closed from then on, when blocks go back at once.
struct TKeptBlocks {
    void* heads[kLists] = {};
    size_t bytes[kLists] = {};
    bool closed = false;
};
thread_local TKeptBlocks kept;

// Hands the kept blocks back as the thread ends.
struct TKeptBlocksCloser {
    ~TKeptBlocksCloser() {
        kept.closed = true;
        for (size_t list = kFirstList; list < kLists; ++list) {
            while (void* block = kept.heads[list]) {
                kept.heads[list] = *LinkOf(block, list);
                TES_UNPOISON(block, Capacity(list));
                std::free(block);
            }
        }
    }
};
thread_local TKeptBlocksCloser keptCloser;

void Keep(void* memory, size_t list) {
    if (list == kLists || kept.closed || kept.bytes[list] + list * kStep > kKeptBytes) {
        std::free(memory);
        return;
    }
    // The closer must exist before the first block is kept, so it runs.
    (void)&keptCloser;
    *LinkOf(memory, list) = kept.heads[list];
    kept.heads[list] = memory;
    kept.bytes[list] += list * kStep;
    TES_POISON(memory, Capacity(list) - sizeof(void*));
}

} // namespace

void* ScriptBlockTake(size_t size) {
    const size_t list = ListFor(size);
    if (list == kLists) return std::malloc(size);
    void* block = kept.heads[list];
    // Every block of a list is made at its full capacity, so that it can
    // serve any size of the list, under the sanitizer too.
    if (block == nullptr) return std::malloc(Capacity(list));
    kept.heads[list] = *LinkOf(block, list);
    TES_UNPOISON(block, Capacity(list));
    kept.bytes[list] -= list * kStep;
    return block;
}

void* ScriptBlockTakeZeroed(size_t size) {
    void* block = ScriptBlockTake(size);
    if (block != nullptr) std::memset(block, 0, size);
    return block;
}

void ScriptBlockGive(void* memory) {
    if (memory != nullptr) Keep(memory, ListOf(malloc_usable_size(memory)));
}

void ScriptBlockGive(void* memory, size_t size) {
    if (memory != nullptr) Keep(memory, ListFor(size));
}
