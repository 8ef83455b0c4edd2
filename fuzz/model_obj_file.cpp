// Untrusted OBJ model files, imported under ".obj". Apart from the other
// formats' harness (model_file): the OBJ reader's fixed cost per file would
// take most of that harness's time.

#include "ModelFuzzInput.h"

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The OBJ reader sets up a 16 MiB line cache for every file, however small,
// and fills it. Under the address sanitizer a block that large is mapped
// afresh for each allocation and unmapped when it goes, and the page faults
// of mapping it took nineteen twentieths of an input's time. The reader is a
// system library the sanitizer does not instrument, so it never checked the
// reader's own use of that block. This process keeps one block of the
// cache's size and hands it out again; while it is not in use it is
// poisoned, so our code touching it is still reported. Every other scalar
// allocation goes through the sanitizer's malloc and free as before (the
// array and aligned forms are left to the sanitizer).
namespace {

constexpr size_t kReaderCacheBytes = size_t(4096) * 4096;

std::atomic<void*> spareBlock{nullptr};
std::atomic<bool> spareInUse{false};

void* TakeSpareBlock() {
    if (spareInUse.exchange(true)) return nullptr;
    void* block = spareBlock.load();
    if (block == nullptr) {
        block = std::malloc(kReaderCacheBytes);
        if (block == nullptr) {
            spareInUse = false;
            return nullptr;
        }
        spareBlock = block;
    }
    ASAN_UNPOISON_MEMORY_REGION(block, kReaderCacheBytes);
    return block;
}

bool ReturnSpareBlock(void* pointer) {
    if (pointer == nullptr || pointer != spareBlock.load()) return false;
    ASAN_POISON_MEMORY_REGION(pointer, kReaderCacheBytes);
    spareInUse = false;
    return true;
}

void* Allocate(size_t size) {
    if (size == kReaderCacheBytes)
        if (void* block = TakeSpareBlock()) return block;
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(size_t size) {
    if (void* pointer = Allocate(size)) return pointer;
    throw std::bad_alloc();
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* pointer) noexcept {
    if (!ReturnSpareBlock(pointer)) std::free(pointer);
}

void operator delete(void* pointer, size_t) noexcept {
    operator delete(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    operator delete(pointer);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused file is the expected outcome; its log line would cost more
    // than many an import.
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzModelFile("model_obj_file", ".obj", data, size);
    return 0;
}
