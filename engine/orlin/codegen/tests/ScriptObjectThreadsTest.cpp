// The count routines generated code calls, on two threads at once: scripts
// run on the audio thread while the main thread holds the same objects.
// The test build runs it under ThreadSanitizer too.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"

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
    std::string* source = ScriptTextNew("shared text");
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
            if (copy != source || *copy != "shared text") ++wrong;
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
    EXPECT_EQ(ScriptTextShares(source), 1) << "every share of the text was given back";
    ScriptTextRelease(source);
}

// Two threads copy one text and change their copies: each change goes to a
// text of its own, the shared one never changes, and the last of the
// releases, on either thread, frees it once (ThreadSanitizer and the leak
// check watch the block).
TEST(ScriptObjectThreads, TwoThreadsCopyingOneTextShareAndReleaseIt) {
    std::string* shared = ScriptTextNew("shared text");
    std::atomic<int> wrong{0};
    auto work = [&](char mark) {
        for (int i = 0; i < 20000; ++i) {
            std::string* copy = ScriptTextShare(shared);
            if (copy != shared) ++wrong;
            if (i % 8 == 0) {
                copy = ScriptTextUnique(copy);
                copy->push_back(mark);
                if (copy == shared || *copy != std::string("shared text") + mark) ++wrong;
            }
            ScriptTextRelease(copy);
        }
    };
    std::thread first(work, 'a'), second(work, 'b');
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(*shared, "shared text");
    EXPECT_EQ(ScriptTextShares(shared), 1);
    // The holder's release may come last on another thread.
    std::string* last = ScriptTextShare(shared);
    std::thread releaser([last] { ScriptTextRelease(last); });
    ScriptTextRelease(shared);
    releaser.join();
}

} // namespace
