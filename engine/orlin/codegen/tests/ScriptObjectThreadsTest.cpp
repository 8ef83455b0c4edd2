// The count routines generated code calls, on two threads at once: scripts
// run on the audio thread while the main thread holds the same objects.
// The test build runs it under ThreadSanitizer too.

#include "orlin/analysis/ScriptObjectRuntime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::atomic<int> sharedDestructions{0};
void CountSharedDestruction(void*) { sharedDestructions.fetch_add(1); }

// No locator: the object starts at its own table pointer.
void* sharedTable[2] = {nullptr, reinterpret_cast<void*>(&CountSharedDestruction)};

void* NewSharedObject() {
    auto* header = static_cast<ScriptObjectHeader*>(std::calloc(1, 32));
    header->table = &sharedTable[1];
    header->count.store(1);
    return header;
}

uint64_t SharedCountOf(void* object) { return static_cast<ScriptObjectHeader*>(object)->count.load(); }

TEST(ScriptObjectThreads, CountsStayExactWhenTwoThreadsShareAnObjectAndAText) {
    sharedDestructions = 0;
    void* shared = NewSharedObject();
    std::string text = "shared text";
    std::string* source = &text;
    std::atomic<int> wrong{0};
    auto work = [&] {
        void* slot = nullptr;
        for (int i = 0; i < 20000; ++i) {
            ScriptObjectAddRef(shared);
            ScriptObjectAddWeakRef(shared);
            ScriptRef::Assign(&slot, shared);
            ScriptObjectReleaseWeak(shared);
            ScriptObjectRelease(shared);
            ScriptRef::Assign(&slot, nullptr);
            std::string* copy = nullptr;
            ScriptStringBoxClone(&copy, &source);
            if (copy == nullptr || *copy != "shared text") ++wrong;
            ScriptStringBoxRelease(&copy);
        }
    };
    std::thread first(work), second(work);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(SharedCountOf(shared), 1u) << "every reference taken was given back";
    EXPECT_EQ(sharedDestructions.load(), 0);
    ScriptObjectRelease(shared);
    EXPECT_EQ(sharedDestructions.load(), 1);
}

} // namespace
