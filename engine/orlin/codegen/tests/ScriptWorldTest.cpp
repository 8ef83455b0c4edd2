// The script world: modules, finishing a batch, the interpretation switch,
// the version check and the release of argument values.

#include "CodegenTestSupport.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptValueList.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using codegentest::Interpreting;
using codegentest::WorldTest;

// The counter is read first and each check is relative to it, so the test doesn't depend on how
// many modules already exist in the process.
TEST_F(WorldTest, ModulesAreNamedByTheCounterAndAnEmptyUnitLeavesTheModuleOpen) {
    const int32_t first = ScriptModuleCounter();
    EXPECT_EQ(CurrentMirModule()->name, "M" + std::to_string(first));
    CompileUnit empty;
    empty.FinishAndLink();
    EXPECT_EQ(ScriptModuleCounter(), first);
    EXPECT_EQ(CurrentMirModule()->name, "M" + std::to_string(first));
    for (int i = 1; i <= 2; ++i) {
        CompileUnit unit;
        // The two rounds return 41 and 42, so a call that reached the previous module's function
        // would show as a wrong value.
        FunctionDef* f = Returning(unit, ("module_step" + std::to_string(i)).c_str(), 40 + i);
        unit.FinishAndLink();
        EXPECT_EQ(ScriptModuleCounter(), first + i);
        EXPECT_EQ(CurrentMirModule()->name, "M" + std::to_string(first + i));
        // Linking empties the unit's list, yet f is still used below: the definition has to
        // outlive its place in the unit.
        EXPECT_TRUE(unit.functions.empty());
        // Compares two truth values: the entry is null exactly when interpreting, and the call
        // must work either way.
        EXPECT_EQ(FunctionRuntime(f)->mainEntry == nullptr, Interpreting());
        EXPECT_EQ(CallCompiledFunction(f), 40 + i);
    }
    InitMirContext();
    EXPECT_EQ(ScriptModuleCounter(), first + 2) << "a second init changes nothing";
}

// Each function returns its own index in made: batch 3, function 4 returns 3 * 10 + 4 = 34 and
// sits at made[34]. The last loop relies on this when it expects k.
TEST_F(WorldTest, EachBatchEntersItsOwnCodeRangesAndTheTableStaysSorted) {
    std::vector<FunctionDef*> made;
    for (int m = 0; m < 50; ++m) {
        CompileUnit unit;
        for (int i = 0; i < 10; ++i)
            made.push_back(Returning(unit, ("ranged_" + std::to_string(m) + "_" + std::to_string(i)).c_str(), m * 10 + i));
        unit.FinishAndLink();
    }
    const std::vector<TCodeRange>& table = CodeRangeTable();
    // Starting at 1 keeps table[i - 1] in range and lets an empty table pass. One range may end
    // exactly where the next starts, but an overlap or a wrong order fails.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LE(table[i - 1].start + static_cast<uintptr_t>(table[i - 1].size), table[i].start) << "entry " << i;
    for (size_t k = 0; k < made.size(); ++k) {
        const TFunctionRuntime* runtime = FunctionRuntime(made[k]);
        const auto found = std::find_if(table.begin(), table.end(), [&](const TCodeRange& range) {
            return range.start == reinterpret_cast<uintptr_t>(runtime->codeStart);
        });
        if (Interpreting()) {
            EXPECT_EQ(runtime->codeSize, 0);
        } else {
            // This has to be an ASSERT, as the next lines dereference found.
            ASSERT_NE(found, table.end()) << k;
            EXPECT_EQ(found->function, made[k]);
            EXPECT_EQ(found->size, runtime->codeSize);
        }
        EXPECT_EQ(CallCompiledFunction(made[k]), static_cast<int64_t>(k));
    }
}

TEST_F(WorldTest, UnderInterpretationTheBatchIsLinkedButGetsNoEntries) {
    SetScriptInterpretation(1);
    CompileUnit unit;
    FunctionDef* f = Returning(unit, "interpreted_only", 5);
    // Read after the function is defined, so the step of one counted below comes from
    // FinishAndLink alone.
    const int32_t before = ScriptModuleCounter();
    unit.FinishAndLink();
    EXPECT_EQ(ScriptModuleCounter(), before + 1);
    EXPECT_EQ(FunctionRuntime(f)->mainEntry, nullptr);
    EXPECT_EQ(CallCompiledFunction(f), 5);
}

TEST_F(WorldTest, AFunctionWithoutCodeForTheModeFailsItsCallInsteadOfCrashing) {
    codegentest::LogCapture log;
    // Built directly rather than through a CompileUnit, so no batch ever gives it code.
    FunctionDef empty{SourceSpan()};
    empty.name = InternSymbol("without_code");
    for (int32_t interpreting : {0, 1}) {
        SetScriptInterpretation(interpreting);
        // Starts at a nonzero value so that the check for 0 proves the failed call wrote the
        // result.
        int64_t result = 7;
        EXPECT_FALSE(TryCallCompiledFunction(&empty, result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Invoke(&empty), nullptr);
    }
    // Two modes times two ways of calling gives four messages; the capture spans both rounds.
    EXPECT_EQ(log.Count("fail: without_code() has no code to run"), 4) << log.Text();
    EXPECT_EQ(ThreadScriptGuards().depth, -1);
}

TEST(ScriptWorldDeathTest, AnotherLibraryVersionEndsTheProcess) {
    // The matching version must simply return. The mismatch below runs in a death test's child
    // process, so its exit doesn't end the test run.
    CheckMirApiVersion(_MIR_get_api_version());
    EXPECT_EXIT(CheckMirApiVersion(0.2), ::testing::ExitedWithCode(1),
                "mir.h header has version 0.1 different from used mir code version 0.2 -- good bye!");
}

TEST(ScriptWorldDeathTest, ResolvingANameNeverEnteredEndsTheProcessNamingIt) {
    EXPECT_EXIT(ResolveImport("never_entered_import"), ::testing::ExitedWithCode(1), "never_entered_import");
}

namespace {

int destructorCalls = 0;
void CountingDestructor(void*) { ++destructorCalls; }

// A script object of the layout the release reads: table, count word.
struct FakeObject {
    void** table;
    uint64_t count;
};

} // namespace

TEST(ScriptValueListTest, ClearReleasesEachKnownKindAndSkipsTheRest) {
    static const int32_t typeRecord[2] = {0, 0};
    // The object's table pointer is set to the second element, so the destructor is at table[0]
    // and the type record just before it at table[-1].
    static void* tableWithRecord[2] = {const_cast<int32_t*>(typeRecord), reinterpret_cast<void*>(&CountingDestructor)};
    auto* object = static_cast<FakeObject*>(std::malloc(sizeof(FakeObject)));
    object->table = &tableWithRecord[1];
    // Two references for two Clear calls: the first leaves 1 and must not destroy, the second
    // reaches 0.
    object->count = 2;
    int64_t notOwned = 0;
    ScriptValueList list;
    // Each record pairs a kind with a pointer. Kind 9 points at a local variable, so freeing it
    // would be an error, and the last record has a known kind but a null pointer, which must be
    // tolerated.
    list.records = {{0, object},
                    {1, ScriptTextNew(std::string(100, 'x'))},
                    {2, new std::wstring(L"wide text that is long enough to leave the buffer")},
                    {3, new int64_t(7)},
                    {9, &notOwned},
                    {1, nullptr}};
    destructorCalls = 0;
    list.Clear();
    EXPECT_EQ(object->count, 1u) << "one reference dropped";
    EXPECT_EQ(destructorCalls, 0);
    EXPECT_EQ(list.records.size(), 6u) << "the owner discards the list";
    // Clear leaves the old records in place with pointers to values already released, so the list
    // is replaced before the next call; clearing it again would release them twice.
    list.records = {{0, object}};
    list.Clear(); // the last reference: destroyed and freed (LeakSanitizer sees it)
    EXPECT_EQ(destructorCalls, 1);
}

TEST(NameTableTest, ALaterEntryOverwritesAndBucketsFollowTheHash) {
    TNameTable table;
    EXPECT_EQ(table.Find("x"), nullptr);
    table.FindOrInsert("x") = 1;
    table.FindOrInsert("x") = 2;
    ASSERT_NE(table.Find("x"), nullptr);
    EXPECT_EQ(*table.Find("x"), 2u);
    EXPECT_EQ(TNameTable::Bucket(""), 0u);
    // Values run from 10 for name0 to 309 for name299. They are read back only after all the
    // insertions, so an entry lost or mixed up while the table fills would show.
    for (int i = 0; i < 300; ++i) table.FindOrInsert("name" + std::to_string(i)) = i + 10;
    for (int i = 0; i < 300; ++i) EXPECT_EQ(*table.Find("name" + std::to_string(i)), static_cast<uintptr_t>(i + 10));
}
