// The run-time routines of script objects on hand-built objects: a table
// whose word before it holds the object locator, the count word, and for
// the interface cases a second table pointer inside the object.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"

#include "orlin/analysis/bpType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The destructor is reached as a plain function pointer from a table and can't carry state, so it
// records its calls in globals.
int destroyed = 0;
void* destroyedAt = nullptr;

// Counts and does not free: the memory belongs to the release routines, which may have to keep it
// for weak references.
void CountingDestructor(void* object) {
    ++destroyed;
    destroyedAt = object;
}

// header, one field, then the table pointer of an interface at offset 24.
struct TestObject {
    // The header must come first, because the table pointer is read from the start of the object.
    ScriptObjectHeader header;
    uint64_t field = 0;
    // The 24 is written out again in interfaceRecord and atInterface; adding a field before this
    // one means changing both.
    void** interfaceTable = nullptr;
};

// The members hold pointers to one another, so an instance must stay where it was built: a copy
// would still point into the first one.
struct TestClass {
    RTTypeDescriptor classType{nullptr, 0, "Door"};
    RTTypeDescriptor interfaceType{nullptr, 0, "IOpen"};
    RTBaseClassRecord classRecord{&classType, 1, 0, -1, 0, 0, 0, 0};
    // The third value is the place of the part inside the object: 0 for the class, 24 for the
    // interface.
    RTBaseClassRecord interfaceRecord{&interfaceType, 0, 24, -1, 0, 0, 0, 0};
    RTBaseClassRecord* records[2] = {&classRecord, &interfaceRecord};
    // The hierarchy takes the address of a cell that holds the array's address, one step more than
    // the array itself.
    RTBaseClassRecord** cell = records;
    // The 2 is the number of records and has to match the array above.
    RTClassHierarchy hierarchy{0, 0, 2, 0, &cell};
    RTObjectLocator own{0, 0, 0, &classType, &hierarchy, 0, nullptr};
    // The 24 leads from the interface pointer back to the start of the object.
    RTObjectLocator atInterface{0, 24, 0, &classType, &hierarchy, 1, nullptr};
    // Objects point at the second entry, so the destructor is the table's first function and the
    // locator is the word before it.
    void* table[3] = {&own, reinterpret_cast<void*>(&CountingDestructor), nullptr};
    // This table has no destructor, just null, so a release through the interface must go to the
    // object's own table.
    void* interfaceTable[2] = {&atInterface, nullptr};

    TestObject* Make() {
        // The runtime frees the memory itself, so it comes from the C allocator; no constructor
        // runs, and the zeroed bytes serve as the initial state.
        auto* object = static_cast<TestObject*>(std::calloc(1, sizeof(TestObject)));
        object->header.table = &table[1];
        // The caller holds this one strong reference and has to release it.
        object->header.count = 1;
        object->interfaceTable = &interfaceTable[1];
        return object;
    }
};

class ScriptObjects : public testing::Test {
protected:
    // The globals outlive a test, so they are reset before each one.
    void SetUp() override {
        destroyed = 0;
        destroyedAt = nullptr;
    }
    // Built anew for each test, so that a test may change its tables.
    TestClass type;
};

// The one word holds both counts: 1 is a single strong reference, kScriptWeakStep a single weak
// one, and their sum one of each.
uint64_t Count(TestObject* object) {
    return object->header.count.load();
}

TEST_F(ScriptObjects, StrongReleaseDestroysAndTheWeakOneFrees) {
    TestObject* object = type.Make();
    ScriptObjectAddWeakRef(object);
    ScriptObjectRelease(object);
    EXPECT_EQ(destroyed, 1);
    // The memory stays for the weak reference.
    EXPECT_EQ(Count(object), kScriptWeakStep);
    // The last weak reference frees the memory without a second destructor call; the object must
    // not be read after this.
    ScriptObjectReleaseWeak(object);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptObjects, AssigningTheHeldObjectKeepsIt) {
    void* slot = nullptr;
    TestObject* object = type.Make();
    ScriptRef::Assign(&slot, object);
    ScriptObjectRelease(object); // the slot holds the only reference now
    // Were the old reference dropped before the new one is taken, the count would go from 1 to 0
    // and end the object that is being assigned.
    ScriptRef::Assign(&slot, object);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(Count(object), 1u);
    ScriptRef::Assign(&slot, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ScriptObjects, WeakSlotsCountWeakReferences) {
    void* slot = nullptr;
    TestObject* object = type.Make();
    ScriptRef::AssignWeak(&slot, object);
    EXPECT_EQ(Count(object), kScriptWeakStep + 1);
    ScriptObjectRelease(object);
    EXPECT_EQ(destroyed, 1);
    // Emptying the slot drops the last weak reference, and with it the memory.
    ScriptRef::AssignWeak(&slot, nullptr);
}

void SelfReferencingDestructor(void* object) {
    ++destroyed;
    // A destructor that hands its object around adds and drops references.
    ScriptObjectAddRef(object);
    ScriptObjectRelease(object);
}

TEST_F(ScriptObjects, ReferencesTakenInTheDestructorDoNotEndTheObjectAgain) {
    TestObject* object = type.Make();
    // Replaces the destructor entry; the object made above sees it, as it points at this table.
    type.table[1] = reinterpret_cast<void*>(&SelfReferencingDestructor);
    ScriptObjectRelease(object);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptObjects, AnInterfacePointerReleasesTheObjectStart) {
    TestObject* object = type.Make();
    void* asInterface = &object->interfaceTable;
    // The locator before the interface's table gives 24, which is subtracted from the pointer.
    EXPECT_EQ(ScriptObjectStart(asInterface), object);
    ScriptObjectAddRef(asInterface);
    EXPECT_EQ(Count(object), 2u);
    ScriptObjectRelease(asInterface);
    ScriptObjectRelease(asInterface);
    EXPECT_EQ(destroyed, 1);
    // The destructor must get the start of the object, although the last release came through the
    // interface pointer.
    EXPECT_EQ(destroyedAt, object);
}

// 65,536 strong references would carry into the weak count of a 16-bit
// strong count.
TEST_F(ScriptObjects, SeventyThousandReferencesStayStrong) {
    TestObject* object = type.Make();
    std::vector<void*> list(70000, object);
    for (void* entry : list) ScriptObjectAddRef(entry);
    // The 70,000 added and the one from Make. Cut to 16 bits, 70,001 would leave 4,465, with one
    // carried over.
    EXPECT_EQ(Count(object), 70001u);
    for (void* entry : list) ScriptObjectRelease(entry);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(Count(object), 1u);
    ScriptObjectRelease(object);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptObjects, CountsHoldAcrossThreads) {
    TestObject* object = type.Make();
    // Each round adds before it releases, and the reference from Make is held throughout, so the
    // count can't reach 0 while the threads run.
    auto churn = [object] {
        for (int i = 0; i < 100000; ++i) {
            ScriptObjectAddRef(object);
            ScriptObjectRelease(object);
        }
    };
    std::thread first(churn);
    std::thread second(churn);
    first.join();
    second.join();
    // 200,000 pairs from two threads must cancel out; a lost update would leave another number.
    EXPECT_EQ(Count(object), 1u);
    EXPECT_EQ(destroyed, 0);
    ScriptObjectRelease(object);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptObjects, NullIsAcceptedEverywhere) {
    ScriptObjectAddRef(nullptr);
    ScriptObjectAddWeakRef(nullptr);
    ScriptObjectRelease(nullptr);
    ScriptObjectReleaseWeak(nullptr);
    ScriptNativeRelease(nullptr);
    // Even the source type may be null when there is no object.
    EXPECT_EQ(ScriptDynamicCast(nullptr, 0, nullptr, &type.classType), nullptr);
    EXPECT_FALSE(IsBoxOf(nullptr, BoxRecord::ForType(IntType)));
    EXPECT_EQ(destroyed, 0);
}

TEST_F(ScriptObjects, DynamicCastFindsListedTypes) {
    TestObject* object = type.Make();
    // The cast returns the address of the part, here 24 bytes into the object.
    EXPECT_EQ(ScriptDynamicCast(object, 0, &type.classType, &type.interfaceType), &object->interfaceTable);
    EXPECT_EQ(ScriptDynamicCast(&object->interfaceTable, 0, &type.interfaceType, &type.classType), object);
    // Descriptors of other units with the same name are the same type.
    RTTypeDescriptor sameName{nullptr, 0, "IOpen"};
    EXPECT_EQ(ScriptDynamicCast(object, 0, &type.classType, &sameName), &object->interfaceTable);
    RTTypeDescriptor unrelated{nullptr, 0, "Window"};
    EXPECT_EQ(ScriptDynamicCast(object, 0, &type.classType, &unrelated), nullptr);
    ScriptObjectRelease(object);
}

int nativeDestroyed = 0;
void NativeDestructor(void*) {
    ++nativeDestroyed;
}

TEST_F(ScriptObjects, NativeObjectsGoWithTheirLastReference) {
    // No locator comes before this table; its first entry is the destructor, so these objects
    // can't go through the casts above.
    void* table[1] = {reinterpret_cast<void*>(&NativeDestructor)};
    void* emptyTable[1] = {reinterpret_cast<void*>(&NativeEmptyDestructor)};
    auto* closure = static_cast<ScriptObjectHeader*>(std::calloc(1, sizeof(ScriptObjectHeader)));
    closure->table = table;
    // Two references, so the first release just counts down.
    closure->count = 2;
    nativeDestroyed = 0;
    ScriptNativeRelease(closure);
    EXPECT_EQ(nativeDestroyed, 0);
    ScriptNativeRelease(closure);
    EXPECT_EQ(nativeDestroyed, 1);
    auto* plain = static_cast<ScriptObjectHeader*>(std::calloc(1, sizeof(ScriptObjectHeader)));
    plain->table = emptyTable;
    plain->count = 1;
    ScriptNativeRelease(plain);
    // The second object has another destructor in its table, so the counter stays at 1.
    EXPECT_EQ(nativeDestroyed, 1);
}

TEST(BoxRecords, AreSharedPerType) {
    const BoxRecord* number = BoxRecord::ForType(IntType);
    // One type gives one address, which lets IsBoxOf be asked with a record from any ForType call.
    EXPECT_EQ(BoxRecord::ForType(IntType), number);
    EXPECT_EQ(number->size, 4);
    EXPECT_NE(BoxRecord::ForType(FloatType), number);
    EXPECT_EQ(BoxRecord::ForType(bpType(kTypeLong))->size, 8);
    // The boxed value of a string is the pointer to its text, hence 8 bytes whatever the length.
    EXPECT_EQ(BoxRecord::ForType(StringType)->size, 8);
    const BoxRecord* closure = BoxRecord::ForType(bpType(kTypeFunc, IntType));
    EXPECT_EQ(closure->byPointer, 1);
    EXPECT_EQ(closure->release, &ScriptNativeRelease);
}

// A boxed string holds a share of its text: the record's clone and assign
// share the source's text (the old one given back, a text assigned to
// itself kept), release gives the share back.
TEST(BoxRecords, StringRecordHasTheThreeStringRoutines) {
    const BoxRecord* record = BoxRecord::ForType(StringType);
    ASSERT_EQ(record->release, &ScriptStringBoxRelease);
    ASSERT_EQ(record->assign, &ScriptStringAssign);
    ASSERT_EQ(record->clone, &ScriptStringBoxClone);
    EXPECT_EQ(record->byPointer, 0);
    std::string* door = ScriptTextNew("door");
    std::string* copy = nullptr;
    // The routines take the addresses of the slots, not the texts, since they have to change the
    // target slot.
    record->clone(&copy, &door);
    EXPECT_EQ(copy, door) << "an unchanged copy shares the text";
    EXPECT_EQ(ScriptTextShares(door), 2);
    std::string* window = ScriptTextNew("window");
    record->assign(&copy, &window);
    EXPECT_EQ(*copy, "window");
    EXPECT_EQ(ScriptTextShares(door), 1) << "the old text was given back";
    // Giving back the old text before sharing the new one would be wrong here, as both are the
    // same text.
    record->assign(&copy, &copy);
    EXPECT_EQ(*copy, "window");
    // One share is held by window and one by copy; the assignment to itself changed neither.
    EXPECT_EQ(ScriptTextShares(window), 2);
    std::string* none = nullptr;
    record->assign(&copy, &none);
    EXPECT_EQ(copy, nullptr) << "null reads as the empty text";
    EXPECT_EQ(ScriptTextShares(window), 1);
    record->clone(&copy, &door);
    // Release also sets the slot to null, so the share can't be given back twice through it.
    record->release(&copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(ScriptTextShares(door), 1);
    ScriptTextRelease(door);
    ScriptTextRelease(window);
}

// Copies share one block; the write goes to a copy of its own, the
// others keep the old text; the last release frees the block (the
// sanitizer's leak check sees any block left).
TEST(ScriptTexts, CopiesShareUntilOneIsChanged) {
    std::string* original = ScriptTextNew("abc");
    std::string* copy = ScriptTextShare(original);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(ScriptTextShares(original), 2);
    // The call uses up the share passed in: original drops from 2 to 1, and the result replaces
    // the old pointer.
    copy = ScriptTextUnique(copy);
    ASSERT_NE(copy, original);
    copy->append("d");
    EXPECT_EQ(*original, "abc");
    EXPECT_EQ(*copy, "abcd");
    EXPECT_EQ(ScriptTextShares(original), 1);
    EXPECT_EQ(ScriptTextUnique(copy), copy) << "an unshared text is changed in place";
    ScriptTextRelease(copy);
    ScriptTextRelease(original);

    EXPECT_EQ(ScriptTextShare(static_cast<std::string*>(nullptr)), nullptr);
    ScriptTextRelease(static_cast<std::string*>(nullptr));
    // Null stands for the empty text, but a writer needs a real one, so a new text is made that
    // has to be released.
    std::string* made = ScriptTextUnique(static_cast<std::string*>(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, "");
    ScriptTextRelease(made);

    // The same rules for the 32-bit characters, through the overloads for std::u32string.
    std::u32string* wide = ScriptTextNew(std::u32string(U"\u00e9t\u00e9"));
    std::u32string* wideCopy = ScriptTextShare(wide);
    EXPECT_EQ(wideCopy, wide);
    wideCopy = ScriptTextUnique(wideCopy);
    wideCopy->push_back(U'!');
    EXPECT_EQ(*wide, U"\u00e9t\u00e9");
    ScriptTextRelease(wideCopy);
    ScriptTextRelease(wide);
}

// A thread keeps the blocks of released texts for its next ones: each text
// made from one is unshared and holds only its own characters, whichever
// width had the block before; a thread's kept blocks go with it (the
// sanitizer's leak check sees any left), and a kept block is no longer
// readable through an old value.
TEST(ScriptTexts, ReleasedBlocksComeBackAsNewTexts) {
    std::vector<std::string*> first;
    for (int i = 0; i < 1000; ++i) first.push_back(ScriptTextNew("first " + std::to_string(i)));
    for (std::string* text : first) ScriptTextRelease(text);
    std::vector<std::u32string*> wide;
    // The lengths run from 0 to 399, so wide texts are made right after narrow ones were released.
    for (int i = 0; i < 400; ++i) wide.push_back(ScriptTextNew(std::u32string(static_cast<size_t>(i), U'w')));
    std::vector<std::string*> second;
    for (int i = 0; i < 1000; ++i) second.push_back(ScriptTextNew(std::string(static_cast<size_t>(i % 40), 'x')));
    for (int i = 0; i < 400; ++i) {
        // Both the share count and the characters are compared, so anything left by a former text
        // in the block would show.
        EXPECT_EQ(ScriptTextShares(wide[i]), 1);
        EXPECT_EQ(*wide[i], std::u32string(static_cast<size_t>(i), U'w'));
        ScriptTextRelease(wide[i]);
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(ScriptTextShares(second[i]), 1);
        EXPECT_EQ(*second[i], std::string(static_cast<size_t>(i % 40), 'x'));
        ScriptTextRelease(second[i]);
    }
    std::string* shared = ScriptTextNew("handed over");
    std::thread([shared] {
        std::vector<std::string*> made;
        for (int i = 0; i < 100; ++i) made.push_back(ScriptTextNew(std::to_string(i)));
        for (std::string* text : made) ScriptTextRelease(text);
        // Made on the main thread and released here, after this thread has already kept blocks of
        // its own.
        ScriptTextRelease(shared);
    }).join();
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    std::string* gone = ScriptTextNew("gone");
    ScriptTextRelease(gone);
    // The statement runs in a child process, so its end doesn't stop the test program.
    EXPECT_DEATH((void)ScriptTextShares(gone), "use-after-poison");
#endif
#endif
}

// The test compares just the address of this routine with the one in the record.
void ReleaseValue(void* value) { *static_cast<int32_t*>(value) = -1; }

// A struct's record takes its class's routines and value size; a range is
// its 16 plain bytes.
TEST(BoxRecords, StructAndRangeRecordsFollowTheirClass) {
    ClassDef owner;
    owner.name = InternSymbol("BoxedPair");
    owner.isStruct = 1;
    owner.valueSize = 12;
    owner.valueRelease = &ReleaseValue;
    bpType pair(kTypeStruct);
    pair.name = owner.name;
    pair.classDef = &owner;
    const BoxRecord* record = BoxRecord::ForType(pair);
    EXPECT_EQ(record->size, 12);
    EXPECT_EQ(record->release, &ReleaseValue);
    // The class was given no assign routine, and the record shows that as null.
    EXPECT_EQ(record->assign, nullptr);
    const BoxRecord* range = BoxRecord::ForType(bpType(kTypeRange));
    EXPECT_EQ(range->size, 16);
    EXPECT_EQ(range->release, nullptr);
    EXPECT_EQ(range->clone, nullptr);
}

TEST(BoxRecords, IsBoxOfTellsBoxesByTableAndRecord) {
    const BoxRecord* number = BoxRecord::ForType(IntType);
    // This box is on the stack, so it must not be passed to a release routine that could free it.
    BoxClass box;
    box.table = BoxClassTable();
    box.record = number;
    box.value = 7;
    EXPECT_TRUE(IsBoxOf(&box, number));
    // The table matches here, so the record alone tells an int box from a float box.
    EXPECT_FALSE(IsBoxOf(&box, BoxRecord::ForType(FloatType)));
    TestClass type;
    TestObject* object = type.Make();
    // An ordinary object fails on its table, before its fields could be taken for a record.
    EXPECT_FALSE(IsBoxOf(object, number));
    ScriptObjectRelease(object);
}

TEST(BoxRecords, BoxableKinds) {
    // The kind is an 8-bit number and would be printed as a character, hence the conversion to
    // int.
    for (uint8_t kind : {kTypeBool, kTypeInt, kTypeString, kTypeStruct, kTypeFunc, kTypeRange, kTypeByte})
        EXPECT_TRUE(IsBoxableKind(kind)) << int(kind);
    for (uint8_t kind : {kTypeVoid, kTypeClass, kTypeArray, kTypeIntPtr}) EXPECT_FALSE(IsBoxableKind(kind)) << int(kind);
}

} // namespace
