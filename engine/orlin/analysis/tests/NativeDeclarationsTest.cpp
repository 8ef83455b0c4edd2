// What the engine declares its API with, the symbol table's bucket rule and
// the matrix product.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/Mat4.h"
#include "orlin/analysis/SymbolMap.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include <gtest/gtest.h>

#include <array>

TEST(NativeDeclarations, ParameterTypesThenTheReturnType) {
    // The return type is passed first, before the parameters, but stored last: bool ends up at
    // args[3], after int, float and string.
    FunctionDef three(InternSymbol("Three"), reinterpret_cast<void*>(7), BoolType, IntType, FloatType, StringType);
    ASSERT_EQ(three.type.args.size(), 4u);
    EXPECT_EQ(three.type.kind, kTypeFuncPtr);
    EXPECT_EQ(three.type.args[3].kind, kTypeBool);
    // The signature lives in type alone. params stays empty and returnType stays void, so code
    // that handles native functions has to read type.args.
    EXPECT_TRUE(three.params.empty());
    EXPECT_EQ(three.returnType.kind, kTypeVoid);
    EXPECT_EQ(three.functionKind, kFunctionPlain);
    EXPECT_EQ(three.span.firstToken, -1);
    // A parameter may also be given as a bare kind; the uint8_t braces pick that form.
    FunctionDef byKind(InternSymbol("ByKind"), nullptr, IntType, uint8_t{kTypeString});
    EXPECT_EQ(TypeToString(byKind.type), "FuncPtr<string,int>");
    FunctionDef pair(InternSymbol("Pair"), reinterpret_cast<void*>(69), BoolType, IntType, IntType);
    EXPECT_EQ(TypeToString(pair.type), "FuncPtr<int,int,bool>");
    // Five parameters and the return type make 6 entries.
    FunctionDef five(InternSymbol("Five"), nullptr, VoidType, IntType, IntType, IntType, IntType, CharType);
    EXPECT_EQ(five.type.args.size(), 6u);
}

// Entries 1 to 1999 are operation codes and not addresses. 0 means no entry, and from 2000 on the
// value counts as an address.
TEST(NativeDeclarations, InlineOperationCodes) {
    const struct {
        uintptr_t entry;
        bool inlined;
    } cases[] = {{0, false}, {1, true}, {1999, true}, {2000, false}, {0x7f0000001000, false}};
    for (const auto& c : cases) {
        FunctionDef function(InternSymbol("Op"), reinterpret_cast<void*>(c.entry), IntType, IntType);
        EXPECT_EQ(function.IsInlineOperation(), c.inlined) << c.entry;
    }
}

TEST(NativeDeclarations, NamedTypesReferencesAndEnumEntries) {
    // A null name gives symbol 0 and is not an error.
    EXPECT_EQ(bpType::ClassNamed(nullptr).name, 0);
    EXPECT_STREQ(SymbolName(bpType::ClassNamed("Enumerable").name), "Enumerable");
    bpType plain(kTypeArray, IntType);
    const bpType reference = plain.AsReference();
    EXPECT_EQ(reference.isRef, 1);
    // Equals ignores the reference flag, so code that cares about it has to compare isRef
    // separately.
    EXPECT_TRUE(reference.Equals(plain));
    // A reference to a reference is still a single one.
    EXPECT_EQ(reference.AsReference().isRef, 1);
    const EnumValueEntry entry = EnumValueEntry::Native("Left", 3);
    EXPECT_EQ(entry.name, "Left");
    EXPECT_EQ(entry.value, 3u);
    ASSERT_NE(entry.valueNode, nullptr);
    EXPECT_EQ(entry.valueNode->value, 3);
    // The value node has no place in any source, which its first token of -1 shows.
    EXPECT_EQ(entry.valueNode->span.firstToken, -1);
}

TEST(SymbolMapBuckets, SharedBucketsKeepTheirOrder) {
    SymbolMap<int> map;
    // 133 is 128 + 5 and shares a bucket with 5, while -1 falls into bucket 127: the results of
    // taking the low seven bits of the key.
    map.FindOrInsert(133) = 2;
    map.FindOrInsert(5) = 1;
    map.FindOrInsert(-1) = 3;
    int& again = map.FindOrInsert(133);
    EXPECT_EQ(&again, &map.FindOrInsert(133));
    // Asking for 133 again returns the existing entry, so three distinct keys give 3.
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_EQ(SymbolMap<int>::Bucket(5), SymbolMap<int>::Bucket(133));
    EXPECT_EQ(SymbolMap<int>::Bucket(-1), 127u);
    std::vector<int> keys;
    map.ForEach([&](int16_t key, int) { keys.push_back(key); });
    // Within the shared bucket the key inserted first comes first, so 133 precedes 5 although it
    // is larger.
    EXPECT_EQ(keys, (std::vector<int>{133, 5, -1}));
}

TEST(Mat4, ProductOfColumnMajorMatrices) {
    using Matrix = std::array<float, 16>;
    const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Matrix scale = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    // Stored column by column, so the translation (1, 2, 3) sits at indices 12 to 14.
    const Matrix translate = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    Matrix result{};
    Mat4Multiply(result.data(), identity.data(), translate.data());
    EXPECT_EQ(result, translate);
    Mat4Multiply(result.data(), scale.data(), identity.data());
    EXPECT_EQ(result, scale);
    // The left matrix acts last, so the translation is doubled: (1, 2, 3) becomes (2, 4, 6). With
    // the factors swapped below it stays (1, 2, 3), and only the diagonal holds the scale.
    Mat4Multiply(result.data(), scale.data(), translate.data());
    EXPECT_EQ((std::array<float, 3>{result[12], result[13], result[14]}), (std::array<float, 3>{2, 4, 6}));
    Mat4Multiply(result.data(), translate.data(), scale.data());
    EXPECT_EQ((std::array<float, 3>{result[12], result[13], result[14]}), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(result[0], 2);
}

TEST(EngineApiStandIn, DeclaresWhatTheChecksRead) {
    RegisterEngineApi();
    // Called twice on purpose: SourceClass registers the API for each class it builds, so
    // repeating it must do no harm.
    RegisterEngineApi();
    ClassDef* const* object = BuiltinClassTable().Find(kSymObject);
    ClassDef* const* handles = BuiltinClassTable().Find(kSymPobject);
    ASSERT_TRUE(object != nullptr && handles != nullptr);
    EXPECT_STREQ(SymbolName((*object)->name), "object");
    EXPECT_EQ((*handles)->isHandle, 1);
    // pobject is a root of its own and does not derive from object.
    EXPECT_EQ((*handles)->baseClass, nullptr);
    ClassDef* const* strings = KindClassTable().Find(kTypeString);
    ASSERT_NE(strings, nullptr);
    EXPECT_FALSE((*strings)->methods.empty());
    EXPECT_TRUE((*strings)->methods[0]->IsInlineOperation());
    EXPECT_NE(GameEnumTable().Find(InternSymbol("EventType")), nullptr);
    const struct {
        const char* name;
        uint8_t suspends;
    } globals[] = {{"Delay", 1}, {"NextFrame", 1}, {"GetTime", 0}};
    for (const auto& global : globals) {
        // Find returns a pointer to the table's entry, which is itself a pointer, hence the double
        // dereference; null means that the name is not declared.
        EngineGlobal* const* found = EngineGlobalTable().Find(InternSymbol(global.name));
        ASSERT_NE(found, nullptr) << global.name;
        EXPECT_EQ((*found)->suspendsCaller, global.suspends) << global.name;
        EXPECT_EQ((*found)->type->kind, kTypeFuncPtr) << global.name;
    }
}
