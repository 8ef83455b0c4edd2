// Arrays and their enumerators as natives and generated code see them.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StringNatives.h"
#include "orlin/runtime/ArrayEnumerators.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/ScriptArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises script arrays through the runtime's functions, and their enumerators through the
// entries of their tables, as generated code calls them. The fixture installs failure handlers
// that throw, so a failed check unwinds out of the runtime call into EXPECT_THROW. Arrays,
// enumerators and objects are counted by hand: a test releases what it holds and reads an object's
// count to see what a slice, clear, copy or enumerator did to it. Tests with string elements
// install their own element operations, and TearDown removes these along with the handlers.
struct RangeFailure {};
struct NullFailure {};

class Arrays : public ::testing::Test {
protected:
    // Owns the classes the arrays refer to. It holds pointers, so growing the vector moves no
    // ClassDef that an array or a test already points at.
    std::vector<std::unique_ptr<ClassDef>> classes;

    void SetUp() override {
        TRuntimeFailures failures;
        failures.rangeCheck = [] { throw RangeFailure{}; };
        failures.nullCheck = [] { throw NullFailure{}; };
        SetRuntimeFailures(failures);
    }
    void TearDown() override {
        SetRuntimeFailures({});
        SetStringElementOps({});
    }

    // The size is not derived from the kind, so the caller must pass the one its accessors assume:
    // 4 for Int, 8 for Reference. The class lives until the fixture is destroyed.
    ClassDef* ArrayOf(uint8_t kind, int32_t size) {
        classes.push_back(std::make_unique<ClassDef>());
        ClassDef* arrayClass = classes.back().get();
        arrayClass->isArray = 1;
        arrayClass->elementType = bpType(kind);
        arrayClass->elementSize = size;
        return arrayClass;
    }

    // 0, 1, ... count - 1.
    void* Ints(int32_t count) {
        void* array = ArrayNew(ints, count);
        for (int32_t i = 0; i < count; ++i) Int(array, i) = i;
        return array;
    }
    static int32_t& Int(void* array, int64_t i) { return reinterpret_cast<int32_t*>(ArrayElements(array))[i]; }
    // Reads the elements as 32-bit integers, so it suits only int arrays; an empty array gives an
    // empty text.
    static std::string Listed(void* array) {
        std::string text;
        for (uint64_t i = 0; i < ArrayLength(array); ++i) text += (i ? "," : "") + std::to_string(Int(array, i));
        return text;
    }

    // The initialiser calls ArrayOf, which pushes into classes, so this member has to stay
    // declared after classes.
    ClassDef* ints = ArrayOf(kTypeInt, 4);
};

// A counted object with no destructor: its count word is what the tests read.
void* NewObject() {
    auto* header = static_cast<ScriptObjectHeader*>(std::calloc(1, sizeof(ScriptObjectHeader)));
    header->count.store(1);
    return header;
}
uint64_t CountOf(void* object) { return static_cast<ScriptObjectHeader*>(object)->count.load(); }
// Gives the bare slot: assigning through it neither releases the old object nor counts the new
// one.
void*& Reference(void* array, int64_t i) { return reinterpret_cast<void**>(ArrayElements(array))[i]; }

TEST_F(Arrays, ANewArrayHasItsHeaderAndZeroedElements) {
    void* array = ArrayNew(ints, 3);
    const auto* header = static_cast<ScriptArrayHeader*>(array);
    EXPECT_EQ(header->table, ArrayClassTable(ints));
    EXPECT_EQ(header->count.load(), 1u);
    EXPECT_EQ(header->length, 3u);
    EXPECT_EQ(Listed(array), "0,0,0");
    EXPECT_EQ(ArrayClassOf(array), ints);
    ScriptObjectRelease(array);
}

TEST_F(Arrays, ACountBelowZeroOrBeyondMemoryIsARangeFailure) {
    EXPECT_THROW(ArrayNew(ints, -1), RangeFailure);
    // 2^40 elements of 2^30 bytes make 2^70 bytes, and a plain 64-bit product would wrap to 0 and
    // look like a small request.
    EXPECT_THROW(ArrayNew(ArrayOf(kTypeStruct, 1 << 30), int64_t{1} << 40), RangeFailure);
    void* empty = ArrayNew(ints, 0);
    EXPECT_EQ(ArrayLength(empty), 0u);
    ScriptObjectRelease(empty);
}

TEST_F(Arrays, TheClassTableIsMadeOnce) {
    void** table = ArrayClassTable(ints);
    EXPECT_EQ(ArrayClassTable(ints), table);
    EXPECT_EQ(table[0], table[1]);
    EXPECT_EQ(table[2], reinterpret_cast<void*>(&ArrayGetEnumerator));
}

// Mode 0 takes the element at end as well, mode 1 stops before it: 0 to 4 gives five elements or
// four.
struct SliceCase {
    int32_t start, end, mode;
    const char* elements;
};

TEST_F(Arrays, SlicesOfTenElements) {
    // Negative positions count back from the last index, 9, and not from the length: -3 becomes 6
    // and -1 becomes 8, so -3 to -1 is 6,7,8 and leaves out the last element. An absent end acts
    // like -1, which is why 2 to absent stops at 8, and an absent start acts like 0.
    const SliceCase cases[] = {
        {0, 4, 0, "0,1,2,3,4"},       {0, 4, 1, "0,1,2,3"},     {2, 5, 0, "2,3,4,5"},
        {kRangeAbsent, 4, 0, "0,1,2,3,4"}, {2, kRangeAbsent, 0, "2,3,4,5,6,7,8"},
        {-3, -1, 0, "6,7,8"},         {0, -1, 0, "0,1,2,3,4,5,6,7,8"}, {1, 1, 1, ""},
        {0, 9, 0, "0,1,2,3,4,5,6,7,8,9"},
    };
    void* array = Ints(10);
    for (const SliceCase& c : cases) {
        const RangeValue range{c.start, c.end, 1, c.mode};
        void* slice = ArraySlice(array, &range);
        EXPECT_EQ(Listed(slice), c.elements) << c.start << " " << c.end << " " << c.mode;
        ScriptObjectRelease(slice);
    }
    ScriptObjectRelease(array);
}

TEST_F(Arrays, SlicesOutsideTheArrayFailBeforeAnyAllocation) {
    void* array = Ints(10);
    // In turn: an inclusive end of 10 where the last index is 9, an end well before its start, a
    // start that is still negative after counting from the back (-20 + 9 = -11), and an exclusive
    // range of 2 - 3 = -1 elements. An exclusive range of exactly zero elements, such as 1 to 1,
    // is allowed.
    const RangeValue faults[] = {{0, 10, 1, 0}, {5, 2, 1, 0}, {-20, 3, 1, 0}, {3, 2, 1, 1}};
    for (const RangeValue& range : faults) EXPECT_THROW(ArraySlice(array, &range), RangeFailure) << range.start;
    ScriptObjectRelease(array);
}

TEST_F(Arrays, ASliceOfObjectsCountsItsReferences) {
    ClassDef* objects = ArrayOf(kTypeClass, 8);
    void* array = ArrayNew(objects, 2);
    Reference(array, 0) = NewObject();
    Reference(array, 1) = NewObject();
    // Start and end are both index 1 and the end is inclusive, so the slice holds one object and
    // the other one's count must stay at 1.
    const RangeValue range{1, 1, 1, 0};
    void* slice = ArraySlice(array, &range);
    EXPECT_EQ(CountOf(Reference(array, 1)), 2u);
    EXPECT_EQ(CountOf(Reference(array, 0)), 1u);
    ScriptObjectRelease(slice);
    EXPECT_EQ(CountOf(Reference(array, 1)), 1u);
    ScriptObjectRelease(array);
}

// String elements as one word each, with operations that log what they
// touch by element index.
struct StringLog {
    static inline std::vector<std::string> calls;
    // Must point at the first element before a logged call is compared. With 8-byte elements, an
    // address 24 bytes further on is index 3.
    static inline void* base = nullptr;
    static int64_t Index(const void* element) {
        return (static_cast<const uint8_t*>(element) - static_cast<uint8_t*>(base)) / 8;
    }
    static void CleanUp(void* element) { calls.push_back("cleanup " + std::to_string(Index(element))); }
    static void Init(void* element) { calls.push_back("init " + std::to_string(Index(element))); }
};

TEST_F(Arrays, ClearTouchesOnlyTheElementsItNames) {
    // The order of the operations is clean up, initialise, one unused here, and clone.
    SetStringElementOps({&StringLog::CleanUp, &StringLog::Init, nullptr, nullptr});
    ClassDef* strings = ArrayOf(kTypeString, 8);
    void* array = ArrayNew(strings, 10);
    StringLog::base = ArrayElements(array);
    // Whatever was logged before base was set has meaningless indexes, so the log starts afresh
    // here.
    StringLog::calls.clear();
    ArrayClear(array, 3, 2);
    // Each element is cleaned up and initialised before the next one is touched; the expected
    // order would show two separate passes.
    EXPECT_EQ(StringLog::calls, (std::vector<std::string>{"cleanup 3", "init 3", "cleanup 4", "init 4"}));
    EXPECT_THROW(ArrayClear(array, 9, 2), RangeFailure);
    EXPECT_THROW(ArrayClear(array, -1, 1), RangeFailure);
    // The slots hold no real strings, so the array is released without the logging operations.
    SetStringElementOps({});
    ScriptObjectRelease(array);
}

TEST_F(Arrays, ClearReleasesObjectsAndZeroesTheirSlots) {
    ClassDef* objects = ArrayOf(kTypeClass, 8);
    void* array = ArrayNew(objects, 2);
    void* kept = NewObject();
    // The second reference keeps the object alive through the clear, so its count can still be
    // read afterwards.
    ScriptObjectAddRef(kept);
    Reference(array, 1) = kept;
    // Slot 0 is still null from ArrayNew, so this also clears an empty reference.
    ArrayClear(array, 0, 2);
    EXPECT_EQ(Reference(array, 1), nullptr);
    EXPECT_EQ(CountOf(kept), 1u);
    ScriptObjectRelease(kept);
    ScriptObjectRelease(array);
}

TEST_F(Arrays, CopyReleasesTheReferencesItOverwrites) {
    ClassDef* objects = ArrayOf(kTypeClass, 8);
    void* source = ArrayNew(objects, 1);
    void* destination = ArrayNew(objects, 1);
    Reference(source, 0) = NewObject();
    void* overwritten = NewObject();
    ScriptObjectAddRef(overwritten);
    Reference(destination, 0) = overwritten;
    ArrayCopy(source, 0, destination, 0, 1);
    EXPECT_EQ(CountOf(overwritten), 1u);
    EXPECT_EQ(CountOf(Reference(source, 0)), 2u);
    // Here the slot is copied onto itself: the reference gained and the one dropped belong to the
    // same object, so its count stays at 2, one for each array.
    ArrayCopy(destination, 0, destination, 0, 1);
    EXPECT_EQ(CountOf(Reference(source, 0)), 2u);
    ScriptObjectRelease(overwritten);
    ScriptObjectRelease(source);
    ScriptObjectRelease(destination);
}

TEST_F(Arrays, CopyBetweenTypesOrBeyondTheEndIsARangeFailure) {
    void* source = Ints(4);
    void* destination = Ints(4);
    void* bytes = ArrayNew(ArrayOf(kTypeByte, 1), 4);
    EXPECT_THROW(ArrayCopy(source, 0, bytes, 0, 1), RangeFailure);
    EXPECT_THROW(ArrayCopy(source, 2, destination, 0, 3), RangeFailure);
    EXPECT_THROW(ArrayCopy(source, 0, destination, 2, 3), RangeFailure);
    // 1 + 3 reaches the length of 4 exactly, which is allowed, whereas the rejected copies above
    // end at 5. Slot 0 keeps its own 0.
    ArrayCopy(source, 0, destination, 1, 3);
    EXPECT_EQ(Listed(destination), "0,0,1,2");
    for (void* array : {source, destination, bytes}) ScriptObjectRelease(array);
}

// ---- enumerators

using MoveNextEntry = bool (*)(void*);
using ResetEntry = void (*)(void*);
template <class T> using CurrentEntry = T (*)(void*);

// The first word of an enumerator is the pointer to its table.
void** TableOf(void* enumerator) { return *static_cast<void***>(enumerator); }
bool MoveNext(void* enumerator) {
    return reinterpret_cast<MoveNextEntry>(TableOf(enumerator)[kEnumeratorMoveNext])(enumerator);
}
// The cast alone decides how the result is read, so T must be what the entry for that element kind
// returns. String and struct elements go through a CopyEntry with a result address instead.
template <class T> T Current(void* enumerator) {
    return reinterpret_cast<CurrentEntry<T>>(TableOf(enumerator)[kEnumeratorCurrent])(enumerator);
}

TEST_F(Arrays, AnEmptyArraysFirstMoveNextIsFalse) {
    void* array = ArrayNew(ints, 0);
    void* enumerator = ArrayGetEnumerator(array);
    EXPECT_FALSE(MoveNext(enumerator));
    // Asking again after the end must stay false and not step further.
    EXPECT_FALSE(MoveNext(enumerator));
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);
}

TEST_F(Arrays, ResetRestartsAtTheFirstElement) {
    void* array = Ints(3);
    void* enumerator = ArrayGetEnumerator(array);
    std::string seen;
    while (MoveNext(enumerator)) seen += std::to_string(Current<int32_t>(enumerator));
    // Reset goes back to before the first element, so MoveNext has to come before the next
    // Current.
    reinterpret_cast<ResetEntry>(TableOf(enumerator)[kEnumeratorReset])(enumerator);
    ASSERT_TRUE(MoveNext(enumerator));
    seen += "/" + std::to_string(Current<int32_t>(enumerator));
    EXPECT_EQ(seen, "012/0");
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);
}

TEST_F(Arrays, AnEnumeratorKeepsItsArrayAlive) {
    for (uint8_t kind : {kTypeInt, kTypeDouble, kTypeClass, kTypeStruct}) {
        ClassDef* arrayClass = kind == kTypeInt ? ints : ArrayOf(kind, 8);
        void* array = ArrayNew(arrayClass, 2);
        void* enumerator = ArrayGetEnumerator(array);
        ASSERT_NE(enumerator, nullptr) << int(kind);
        // Drops the test's own reference; from here on only the one held by the enumerator keeps
        // the elements valid for the loop.
        ScriptObjectRelease(array);
        int passes = 0;
        while (MoveNext(enumerator)) ++passes;
        EXPECT_EQ(passes, 2) << int(kind);
        ScriptObjectRelease(enumerator);
    }
}

TEST_F(Arrays, EnumeratorsDeliverEachKindsValue) {
    ClassDef* doubles = ArrayOf(kTypeDouble, 8);
    void* array = ArrayNew(doubles, 1);
    reinterpret_cast<double*>(ArrayElements(array))[0] = 2.5;
    void* enumerator = ArrayGetEnumerator(array);
    ASSERT_TRUE(MoveNext(enumerator));
    EXPECT_EQ(Current<double>(enumerator), 2.5);
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);

    ClassDef* bools = ArrayOf(kTypeBool, 1);
    array = ArrayNew(bools, 1);
    ArrayElements(array)[0] = 1;
    enumerator = ArrayGetEnumerator(array);
    ASSERT_TRUE(MoveNext(enumerator));
    EXPECT_EQ(Current<uint8_t>(enumerator), 1);
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);

    // There is no enumerator for void elements, so the caller gets null.
    array = ArrayNew(ArrayOf(kTypeVoid, 0), 0);
    EXPECT_EQ(ArrayGetEnumerator(array), nullptr);
    ScriptObjectRelease(array);
}

TEST_F(Arrays, AnObjectEnumeratorHandsOutACountedReference) {
    ClassDef* objects = ArrayOf(kTypeClass, 8);
    void* array = ArrayNew(objects, 1);
    Reference(array, 0) = NewObject();
    void* enumerator = ArrayGetEnumerator(array);
    ASSERT_TRUE(MoveNext(enumerator));
    // The reference returned is the caller's to release; with the one in the slot that makes 2.
    void* element = Current<void*>(enumerator);
    EXPECT_EQ(CountOf(element), 2u);
    ScriptObjectRelease(element);
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);
}

// Strings as heap copies: the clone makes a new one, so changing the copy
// leaves the element alone.
void CloneText(void* destination, const void* source) {
    char* text;
    // A slot is raw memory holding a char pointer, so the pointer is copied out as bytes.
    std::memcpy(&text, source, sizeof text);
    char* copy = strdup(text);
    std::memcpy(destination, &copy, sizeof copy);
}
// free accepts null, so a slot that was zeroed and not filled is no special case.
void FreeText(void* element) {
    char* text;
    std::memcpy(&text, element, sizeof text);
    std::free(text);
}

TEST_F(Arrays, AStringEnumeratorYieldsCopies) {
    SetStringElementOps({&FreeText, nullptr, nullptr, &CloneText});
    ClassDef* strings = ArrayOf(kTypeString, 8);
    void* array = ArrayNew(strings, 1);
    char* text = strdup("door");
    std::memcpy(ArrayElements(array), &text, sizeof text);
    void* enumerator = ArrayGetEnumerator(array);
    ASSERT_TRUE(MoveNext(enumerator));
    char* result = nullptr;
    using CopyEntry = void* (*)(void*, void*);
    // A string does not come back as a plain value: the caller passes the address for the result
    // ahead of the enumerator, and the entry returns that same address.
    EXPECT_EQ(reinterpret_cast<CopyEntry>(TableOf(enumerator)[kEnumeratorCurrent])(&result, enumerator), &result);
    ASSERT_NE(result, text);
    result[0] = 'm';
    EXPECT_STREQ(text, "door");
    std::free(result);
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);
}

} // namespace

// A struct with a text and an object among its members has no copy entry:
// Current copies it member by member, a text of its own and one more
// reference, so the array and the copy each free theirs once.
TEST_F(Arrays, AStructEnumeratorCopiesTextsAndCountsObjects) {
    SetStringElementOps({&FreeText, nullptr, nullptr, &CloneText});
    classes.push_back(std::make_unique<ClassDef>());
    ClassDef* layout = classes.back().get();
    layout->isStruct = 1;
    // Two 8-byte members, the text pointer at offset 0 and the object reference at offset 8.
    layout->valueSize = 16;
    for (const auto& [kind, offset] : {std::pair{kTypeString, 0}, std::pair{kTypeClass, 8}}) {
        auto* member = new VariableDef();
        member->type = new bpType(kind);
        member->offset = offset;
        layout->variables.push_back(member);
    }
    ClassDef* cells = ArrayOf(kTypeStruct, 16);
    // The kind says only that the elements are structs; this link leads to the members that need
    // copying.
    cells->elementType.classDef = layout;
    void* array = ArrayNew(cells, 1);
    char* text = strdup("door");
    void* object = NewObject();
    std::memcpy(ArrayElements(array), &text, sizeof text);
    std::memcpy(ArrayElements(array) + 8, &object, sizeof object);
    void* enumerator = ArrayGetEnumerator(array);
    ASSERT_TRUE(MoveNext(enumerator));
    uint8_t result[16] = {};
    using CopyEntry = void* (*)(void*, void*);
    reinterpret_cast<CopyEntry>(TableOf(enumerator)[kEnumeratorCurrent])(result, enumerator);
    char* copied = nullptr;
    std::memcpy(&copied, result, sizeof copied);
    ASSERT_NE(copied, text);
    EXPECT_STREQ(copied, "door");
    EXPECT_EQ(CountOf(object), 2u);
    // The result is a plain byte buffer, so the text and the reference copied into it are given
    // back by hand.
    std::free(copied);
    ScriptObjectRelease(object);
    ScriptObjectRelease(enumerator);
    ScriptObjectRelease(array);
}
