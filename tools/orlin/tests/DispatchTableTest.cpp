// The run-time dispatch tables of checked and emitted classes: which entry
// each slot holds, and what a call through an interface slot passes on.

#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BodyEmitter.h"
#include "orlin/codegen/CompileClass.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"
#include "orlin/analysis/ScriptObjectRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Tall gets IArea through Box and adds IName itself, so one object carries two interface tables
// besides its primary one. With w 3, h 4 and extra 5, Box's Area would give 12, Tall's gives 17
// and Code gives 50, so each result tells which body ran.
const char* const kShapeClasses = "interface IArea { int Area(); }\n"
                            "interface IName { int Code(); }\n"
                            "class Box : IArea {\n"
                            "    int w; int h;\n"
                            "    virtual int Area() { return w * h; }\n"
                            "    virtual int Width() { return w; }\n"
                            "}\n"
                            "class Tall : Box, IName {\n"
                            "    int extra;\n"
                            "    override int Area() { return w * h + extra; }\n"
                            "    int Code() { return extra * 10; }\n"
                            "}\n"
                            "interface ITitle { string Title(); }\n"
                            "class Door : ITitle { string Title() { return \"door\"; } }\n"
                            "struct Point { int x; int y; }\n";

// Runs each test with parameter 0 for generated code and 1 for interpretation. SetUp leaves the
// shape classes checked, emitted and linked with their tables built, so a test can read slots at
// once.
class DispatchTables : public ::testing::TestWithParam<int> {
protected:
    // Keeps the classes behind the ClassDef and FunctionDef pointers the tests use; replacing it
    // ends them.
    OrlinCheckedUnit checked;

    void SetUp() override {
        InitMirContext();
        // Set before anything is emitted or linked, so the whole unit runs under one mode.
        SetScriptInterpretation(GetParam());
        checked = CheckOrlinUnit(kShapeClasses);
        ASSERT_TRUE(checked.messages.empty()) << checked.messages.front().text;
        CompileUnit unit;
        CompileUnitClassEmitter emitter(unit, nullptr);
        // All classes are emitted into one unit before it is linked, since one class's table can
        // hold another's function, as Tall's holds Box's Width. The tables come last because their
        // slots take entries of the linked functions.
        for (ClassDef* owner : checked.unit.classes) owner->EmitFunctions(emitter);
        ASSERT_TRUE(emitter.Refused().empty()) << emitter.Refused().front();
        unit.FinishAndLink();
        for (ClassDef* owner : checked.unit.classes) BuildDispatchTables(*owner);
    }
    // The mode outlives the fixture, so it is put back to 0 for the tests that follow.
    void TearDown() override { SetScriptInterpretation(0); }

    // Returns the first method of that name in the class's own list, or null. The class name must
    // exist in the unit, because the result of the lookup is followed unchecked.
    FunctionDef* Method(const char* owner, const char* name) {
        for (FunctionDef* method : checked.Class(owner)->methods)
            if (method->name == InternSymbol(name)) return method;
        return nullptr;
    }

    // The offset counts bytes from the object's start, and exactly four bytes are written, so the
    // neighbouring field keeps its value.
    static void SetInt(void* object, int32_t offset, int32_t value) {
        std::memcpy(static_cast<uint8_t*>(object) + offset, &value, sizeof value);
    }
    // Gives the field's byte offset as SetInt takes it, or -1 if the class lists no such field.
    // The tests ask for w and h through Box and for extra through Tall, the classes that declare
    // them.
    int32_t Offset(const char* owner, const char* field) {
        for (VariableDef* variable : checked.Class(owner)->variables)
            if (variable->name == InternSymbol(field)) return variable->offset;
        return -1;
    }
};

using IntMethod = int32_t (*)(void*);

TEST_P(DispatchTables, AStructHasNone) { EXPECT_EQ(PrimaryDispatchTable(checked.Class("Point")), nullptr); }

// Slots 0 and 1 are the destructor pair, which puts the first virtual method at slot 2.
TEST_P(DispatchTables, TheDeletingDestructorSlotEqualsTheDestructorSlot) {
    for (const char* name : {"Box", "Tall"}) {
        void** table = PrimaryDispatchTable(checked.Class(name));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table[1], table[0]) << name;
    }
}

TEST_P(DispatchTables, AScriptSlotHoldsTheFunctionsEntry) {
    FunctionDef* area = Method("Box", "Area");
    void** table = PrimaryDispatchTable(checked.Class("Box"));
    const int32_t offset = VirtualSlotOffset(area);
    // Slot offsets are in bytes with eight to a slot: the destructor pair fills 0 to 15, so a
    // method starts at 16 or later, and 16 / 8 gives index 2.
    ASSERT_GE(offset, 16);
    // Interpreted code is reached through the address MIR gives for the function's item, generated
    // code through the entry kept in the function's run-time record.
    void* expected = GetParam() ? MIR_func_address(ScriptMirContext(), FunctionRuntime(area)->mainItem)
                                : FunctionRuntime(area)->mainEntry;
    EXPECT_EQ(table[offset / 8], expected);
    // The override takes the base's slot in the derived table.
    FunctionDef* tallArea = Method("Tall", "Area");
    EXPECT_EQ(VirtualSlotOffset(tallArea), offset);
    // Same index but another entry: sharing the slot must not make Tall run Box's body.
    EXPECT_NE(PrimaryDispatchTable(checked.Class("Tall"))[offset / 8], table[offset / 8]);
}

TEST_P(DispatchTables, CallsThroughTheTablesReachTheObjectsStart) {
    ClassDef* tall = checked.Class("Tall");
    void* object = NewPlainScriptObject(tall);
    SetInt(object, Offset("Box", "w"), 3);
    SetInt(object, Offset("Box", "h"), 4);
    SetInt(object, Offset("Tall", "extra"), 5);
    // The first word of an object points at its class's primary table.
    void** primary = *static_cast<void***>(object);
    EXPECT_EQ(primary, PrimaryDispatchTable(tall));
    // The slot is looked up through Box's declaration but read from Tall's table, so the override
    // answers: 3 * 4 + 5 = 17.
    EXPECT_EQ(reinterpret_cast<IntMethod>(primary[VirtualSlotOffset(Method("Box", "Area")) / 8])(object), 17);
    // Tall does not override Width, so its table carries Box's function, which returns w.
    EXPECT_EQ(reinterpret_cast<IntMethod>(primary[VirtualSlotOffset(Method("Box", "Width")) / 8])(object), 3);
    // Each interface pointer points at its table; its slot moves the
    // receiver back by the pointer's offset.
    for (const char* name : {"IArea", "IName"}) {
        ClassDef* implemented = checked.Class(name);
        const int32_t at = InterfaceObjectOffset(tall, implemented);
        // Offset 0 holds the primary table pointer, so an interface pointer has to lie further in.
        ASSERT_GT(at, 0) << name;
        void* view = static_cast<uint8_t*>(object) + at;
        void** table = *static_cast<void***>(view);
        const int32_t slot = InterfaceSlotOffset(implemented->interfaceMethods.front()) / 8;
        // The call passes the interface pointer, not the object. The second letter tells the cases
        // apart: 'A' of IArea expects 17, 'N' of IName expects 5 * 10 = 50. Without the move back
        // to the start, the fields would be read from the wrong place.
        EXPECT_EQ(reinterpret_cast<IntMethod>(table[slot])(view), name[1] == 'A' ? 17 : 50) << name;
        TNativeEntryShape shape;
        ASSERT_TRUE(NativeEntryShape(table[slot], shape));
        // The entry's recorded adjustment is the distance from the object's start to this
        // interface pointer, so it differs between the two interfaces.
        EXPECT_EQ(shape.adjustment, at);
    }
    ScriptObjectRelease(object);
}

TEST_P(DispatchTables, AStringResultComesThroughALeadingStackret) {
    ClassDef* door = checked.Class("Door");
    // Index 0 picks Door's first and only interface.
    void** table = InterfaceDispatchTable(door, 0);
    ASSERT_NE(table, nullptr);
    const int32_t slot = InterfaceSlotOffset(checked.Class("ITitle")->interfaceMethods.front()) / 8;
    TNativeEntryShape shape;
    ASSERT_TRUE(NativeEntryShape(table[slot], shape));
    // The string is not returned directly: the entry has no result type, takes the place for the
    // result as argument 0, and so finds its receiver at argument 1.
    EXPECT_EQ(shape.result, MIR_T_UNDEF);
    ASSERT_EQ(shape.args.size(), 2u);
    EXPECT_EQ(shape.args[0], MIR_T_P);
    EXPECT_EQ(shape.receiverIndex, 1);
}

// The C-callable entries of a class's interface slots are freed with the
// class's definition.
TEST_P(DispatchTables, TheEntriesGoWithTheirClass) {
    ClassDef* door = checked.Class("Door");
    void** table = InterfaceDispatchTable(door, 0);
    ASSERT_NE(table, nullptr);
    // The address is copied out while the class exists, since the table cannot be read once the
    // class is gone.
    void* entry = table[InterfaceSlotOffset(checked.Class("ITitle")->interfaceMethods.front()) / 8];
    TNativeEntryShape shape;
    // Shows that the entry is known beforehand; otherwise the final check would pass for an
    // address that had never been registered.
    ASSERT_TRUE(NativeEntryShape(entry, shape));
    // Assigning an empty unit drops the classes. Afterwards the old address is only looked up, not
    // called.
    checked = OrlinCheckedUnit{};
    EXPECT_FALSE(NativeEntryShape(entry, shape));
}

// Only its address matters here; the test does not call it.
void NativeMethod() {}

TEST(DispatchTableSlots, ANativeFunctionsSlotHoldsItsAddressInBothModes) {
    InitMirContext();
    for (int32_t interpreted : {0, 1}) {
        SetScriptInterpretation(interpreted);
        ClassDef owner;
        FunctionDef native(InternSymbol("Native"), reinterpret_cast<void*>(&NativeMethod), IntType);
        // The two nulls fill the destructor slots, so the native function lands at index 2, where
        // a first virtual method belongs.
        owner.vtableFunctions = {nullptr, nullptr, &native};
        // This class is built by hand, so the test supplies the table's storage itself: 3 + 3 = 6
        // words, all null until BuildDispatchTables fills them.
        owner.runtimeTables.push_back(std::make_unique<void*[]>(owner.vtableFunctions.size() + 3));
        BuildDispatchTables(owner);
        EXPECT_EQ(PrimaryDispatchTable(&owner)[2], reinterpret_cast<void*>(&NativeMethod)) << interpreted;
    }
    SetScriptInterpretation(0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DispatchTables, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Interpreted" : "Generated"; });

} // namespace

// CompileClass: each class with what its code uses, recorded under the class
// given, in both modes.
class CompileClassTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        InitMirContext();
        SetScriptInterpretation(GetParam());
    }
    // The records of this test's classes go with the classes.
    void TearDown() override {
        // The table is shared by all tests. RecordOf reads a record's function before it looks at
        // the owner, so records of ended classes must not stay behind. Erasing this way keeps the
        // order of the remaining records.
        std::vector<TCompiledFunctionRecord>& table = CompiledFunctionTable();
        table.erase(std::remove_if(table.begin(), table.end(),
                                   [this](const TCompiledFunctionRecord& record) {
                                       // The test body's locals have ended by now, so the owners
                                       // are compared as addresses and not followed.
                                       return std::find(owners.begin(), owners.end(), record.owner) != owners.end();
                                   }),
                    table.end());
        SetScriptInterpretation(0);
    }

    // Matches the name and also one of this test's owners, so an equally named function of another
    // class is passed over. The pointer refers into the shared table and holds only until that
    // table changes.
    const TCompiledFunctionRecord* RecordOf(const char* name) const {
        for (const TCompiledFunctionRecord& record : CompiledFunctionTable())
            if (record.function->name == InternSymbol(name) &&
                std::find(owners.begin(), owners.end(), record.owner) != owners.end())
                return &record;
        return nullptr;
    }

    // A test lists its classes here before compiling them. While the list is empty, RecordOf finds
    // nothing and TearDown erases nothing.
    std::vector<ClassDef*> owners;
};

TEST_P(CompileClassTest, TwoClassesInTurnLeaveTheTableSortedOverBoth) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Helper { static int Twice(int a) { return a + a; } }\n"
                                              "class Counter { static int Bump() { return Helper.Twice(20) + 2; } }\n"
                                              "class Gate {\n"
                                              "    static int Open() { return 7; }\n"
                                              "    static int Close() { return Gate.Open() - 7; } }\n");
    ASSERT_TRUE(checked.messages.empty()) << checked.messages.front().text;
    ClassDef* counter = checked.Class("Counter");
    ClassDef* gate = checked.Class("Gate");
    // Helper is not compiled by itself. It is listed so that Twice would still be found if it were
    // recorded under Helper, and the owner check below could then report it.
    owners = {counter, gate, checked.Class("Helper")};
    const auto lineOf = [&](int32_t token) { return checked.tokenLines.at(size_t(token)); };
    CompileUnit unit;
    // Compiling Counter brings in Helper.Twice, which Bump calls. The same unit then serves Gate.
    ASSERT_TRUE(CompileClass(*counter, unit, lineOf));
    ASSERT_TRUE(CompileClass(*gate, unit, lineOf));

    const std::vector<TCompiledFunctionRecord>& table = CompiledFunctionTable();
    // Order is by code address, not by time of compiling, so the records of the second class may
    // have to go between those of the first.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return a.codeAddress < b.codeAddress;
    }));
    // The result of a call without arguments; -1 for Twice, which takes one.
    const struct {
        const char* name;
        ClassDef* owner;
        int64_t line;
        int64_t result;
    } cases[] = {{"Bump", counter, 2, 42}, {"Twice", counter, 1, -1}, {"Open", gate, 4, 7}, {"Close", gate, 5, 0}};
    for (const auto& c : cases) {
        const TCompiledFunctionRecord* record = RecordOf(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->owner, c.owner) << c.name << ": a function a class's code pulls in is that class's";
        EXPECT_EQ(record->line, c.line) << c.name;
        EXPECT_NE(record->codeAddress, 0u) << c.name;
        // Bump gives 20 + 20 + 2 = 42. Close gives 7 - 7 = 0, which is still checked because only
        // negative values skip the call.
        if (c.result >= 0) EXPECT_EQ(CallCompiledFunction(record->function), c.result) << c.name;
    }
    EXPECT_EQ(unit.functions.size(), 0u) << "each class was linked";
}

TEST_P(CompileClassTest, ATemplateOrANativeClassNeedsNoCode) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Box<T> { T v; T Get() { return v; } }\n");
    ASSERT_TRUE(checked.messages.empty()) << checked.messages.front().text;
    ClassDef native;
    native.isNative = 1;
    // Other tests may have left records in the shared table, so the size is compared with its
    // earlier value instead of zero.
    const size_t before = CompiledFunctionTable().size();
    CompileUnit unit;
    // Box<T> is compiled without a type for T, so there is no concrete body to emit, and success
    // means that nothing had to be done.
    EXPECT_TRUE(CompileClass(*checked.Class("Box"), unit));
    EXPECT_TRUE(CompileClass(native, unit));
    EXPECT_EQ(CompiledFunctionTable().size(), before);
    EXPECT_TRUE(unit.functions.empty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, CompileClassTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "Interpreted" : "MachineCode";
                         });
