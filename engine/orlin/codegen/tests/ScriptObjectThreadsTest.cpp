// The count routines generated code calls, on two threads at once: scripts
// run on the audio thread while the main thread holds the same objects.
// The test build runs it under ThreadSanitizer too.

#include "CodegenTestSupport.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptGuard.h"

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

// The same with the add-references and releases that machine code makes
// inline (the interpreter calls the routines): a function adds two
// references to the object and drops them, 200,000 times, on two threads
// that start together.
class InlineCountThreads : public codegentest::WorldTest {};

TEST_F(InlineCountThreads, CountsStayExactWhenTwoThreadsRunCodeOnOneObject) {
    sharedDestructions = 0;
    void* shared = NewSharedObject();
    ImportTable().FindOrInsert("ScriptObjectAddRef") = reinterpret_cast<uintptr_t>(&ScriptObjectAddRef);
    ImportTable().FindOrInsert("StructDeref") = reinterpret_cast<uintptr_t>(&ScriptObjectRelease);
    CompileUnit unit;
    FunctionDef* churn = Define(unit, "churn_counts", [shared](MIR_context_t ctx, MIR_item_t f) {
        const MIR_reg_t object = MIR_new_func_reg(ctx, f->u.func, MIR_T_I64, "o");
        const MIR_reg_t turn = MIR_new_func_reg(ctx, f->u.func, MIR_T_I64, "i");
        Emit(f, MIR_MOV, {R(object), I(reinterpret_cast<int64_t>(shared))});
        Emit(f, MIR_MOV, {R(turn), I(0)});
        const MIR_label_t top = MIR_new_label(ctx);
        MIR_append_insn(ctx, f, top);
        MIR_item_t proto = Proto("count_p", {}, {{MIR_T_P, "p"}});
        for (const char* entry : {"ScriptObjectAddRef", "ScriptObjectAddRef", "StructDeref", "StructDeref"})
            Emit(f, MIR_CALL, {Ref(proto), Ref(Import(entry)), R(object)});
        Emit(f, MIR_ADD, {R(turn), R(turn), I(1)});
        Emit(f, MIR_BLT, {MIR_new_label_op(ctx, top), R(turn), I(200000)});
        Ret(f, {I(1)});
    });
    unit.FinishAndLink();
    std::atomic<int> wrong{0}, ready{0};
    auto work = [&] {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        if (CallCompiledFunction(churn) != 1) ++wrong;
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
