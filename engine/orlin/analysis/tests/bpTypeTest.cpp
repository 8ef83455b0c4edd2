/*
 * Checks the type value used by the script analysis without resolving anything against a unit: its
 * text, its comparisons, template substitution and byte sizes. Types are built directly from a
 * kind, arguments and an interned name, and a class is attached by hand where a result depends on
 * one. The text form is checked first because later tests use it to compare whole types. The last
 * tests cover lists of arguments and candidates, and the lookup of a signature in an overload set.
 */
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

#include <gtest/gtest.h>

namespace {

bpType Named(uint8_t kind, const char* name) {
    bpType type(kind);
    type.name = InternSymbol(name);
    return type;
}

bpType WithArgs(bpType type, std::vector<bpType> args) {
    type.args = std::move(args);
    return type;
}

} // namespace

TEST(bpType, TypeToStringTable) {
    // The second constructor argument is the by-reference flag here, not a type argument.
    bpType refInt(kTypeInt, 1);
    bpType refStruct = Named(kTypeStruct, "Point");
    refStruct.isRef = 1;
    struct Case {
        bpType type;
        bool omitRef;
        const char* text;
    };
    // The flag shows as a "ref " prefix unless the caller omits it, but a struct prints without it
    // either way. An array without an element type prints as "Array", function kinds keep their
    // brackets even when empty, and kind 15 gives empty text.
    const Case cases[] = {
        {NullType, false, "object"},
        {bpType(kTypeArray, bpType(kTypeInt)), false, "int[]"},
        {refInt, false, "ref int"},
        {refInt, true, "int"},
        {refStruct, false, "Point"},
        {WithArgs(Named(kTypeClass, "Map"), {StringType, IntType}), false, "Map<string,int>"},
        {bpType(kTypeArray), false, "Array"},
        {Named(kTypeClassValue, "Point"), false, "Class<Point>"},
        {bpType(kTypeIntPtr), false, "IntPtr"},
        {Named(kTypeIntPtr, "Handle"), false, "Handle"},
        {bpType(kTypeFunc, IntType, BoolType), false, "Func<int,bool>"},
        {bpType(kTypeFuncPtr, IntType), false, "FuncPtr<int>"},
        {bpType(kTypeMemFuncPtr), false, "MemFuncPtr<>"},
        {bpType(kTypeRange, 1), false, "ref range"},
        {bpType(kTypeInfer), false, "<>"},
        {Named(kTypeEnum, "Color"), false, "Color"},
        {bpType(15), false, ""},
        {bpType(kTypeByte), false, "byte"},
        {WStringType, false, "wstring"},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeToString(c.type, c.omitRef), c.text) << c.text;
}

TEST(bpType, EqualityIsStructural) {
    // Equals depends on which side it is called on: a class named object equals the null type, but
    // the null type does not equal it.
    EXPECT_TRUE(Named(kTypeClass, "object").Equals(NullType));
    EXPECT_FALSE(NullType.Equals(Named(kTypeClass, "object")));
    // Enums compare equal whatever their names, and the by-reference flag is ignored below;
    // classes do compare by name.
    EXPECT_TRUE(Named(kTypeEnum, "A").Equals(Named(kTypeEnum, "B")));
    EXPECT_TRUE(IntType.Equals(bpType(kTypeInt, 1)));
    EXPECT_FALSE(Named(kTypeClass, "A").Equals(Named(kTypeClass, "B")));
    EXPECT_FALSE(bpType(kTypeArray, IntType).Equals(bpType(kTypeArray, FloatType)));
    EXPECT_TRUE(bpType(kTypeArray, IntType) == bpType(kTypeArray, IntType));
    EXPECT_TRUE(bpType(kTypeArray, IntType) != bpType(kTypeArray));
}

TEST(bpType, SameParametersIgnoresTheReturnType) {
    // The last argument of a function type is its return type, so these two both take an int and
    // differ only in what they return.
    EXPECT_TRUE(bpType(kTypeFuncPtr, IntType, BoolType).SameParameters(bpType(kTypeFuncPtr, IntType, FloatType)));
    EXPECT_FALSE(bpType(kTypeFuncPtr, IntType, BoolType).SameParameters(bpType(kTypeFuncPtr, FloatType, BoolType)));
    // One argument means no parameters at all, two mean one parameter.
    EXPECT_FALSE(bpType(kTypeFuncPtr, IntType).SameParameters(bpType(kTypeFuncPtr, IntType, IntType)));
    EXPECT_TRUE(bpType(kTypeFuncPtr, IntType).SameParameters(bpType(kTypeFuncPtr, FloatType)));
}

TEST(bpType, SubstituteReplacesTemplateParameters) {
    const int16_t t = InternSymbol("T");
    ClassDef someClass;
    bpType arrayOfT(kTypeArray, Named(kTypeClass, "T"));
    // The class attached to T[] doesn't fit string[], so substitution has to drop it and leave the
    // result to be resolved anew.
    arrayOfT.classDef = &someClass;
    const bpType bound = arrayOfT.Substitute({t}, {StringType});
    EXPECT_EQ(TypeToString(bound), "string[]");
    EXPECT_EQ(bound.classDef, nullptr);
    bpType refT = Named(kTypeClass, "T");
    refT.isRef = 1;
    // The replacement is a plain string; the by-reference flag comes from the place where T was
    // written and must survive.
    const bpType boundRef = refT.Substitute({t}, {StringType});
    EXPECT_EQ(boundRef.kind, kTypeString);
    EXPECT_EQ(boundRef.isRef, 1);
    EXPECT_EQ(TypeToString(Named(kTypeClass, "U").Substitute({t}, {StringType})), "U");
}

TEST(bpType, ByteSizesAndPredicates) {
    EXPECT_EQ(BoolType.ByteSize(), 1);
    EXPECT_EQ(ByteType.ByteSize(), 1);
    EXPECT_EQ(IntType.ByteSize(), 4);
    EXPECT_EQ(CharType.ByteSize(), 4);
    EXPECT_EQ(FloatType.ByteSize(), 4);
    EXPECT_EQ(AnyEnumType.ByteSize(), 4);
    EXPECT_EQ(bpType(kTypeRange).ByteSize(), 16);
    EXPECT_EQ(VoidType.ByteSize(), 0);
    EXPECT_EQ(bpType(kTypeClass).ByteSize(), 8);
    EXPECT_EQ(bpType(kTypeFunc).ByteSize(), 8);
    EXPECT_EQ(bpType(15).ByteSize(), 0);
    ClassDef point;
    // A struct has no size of its own by kind: ByteSize reads it from the attached class.
    point.valueSize = 12;
    bpType pointType(kTypeStruct);
    pointType.classDef = &point;
    EXPECT_EQ(pointType.ByteSize(), 12);
    EXPECT_TRUE(bpType(kTypeArray).IsReferenceType());
    // A string counts as struct-like and not as a reference type, unlike an array.
    EXPECT_FALSE(StringType.IsReferenceType());
    EXPECT_TRUE(StringType.IsStructLike());
    EXPECT_TRUE(bpType(kTypeRange).IsStructLike());
    EXPECT_FALSE(IntType.IsStructLike());
}

TEST(bpType, ConstructorsWithNamesAndArgumentKinds) {
    const bpType named(kTypeClass, "List", IntType);
    EXPECT_EQ(TypeToString(named), "List<int>");
    // The cast selects the constructor that takes a name; a null name is stored as 0, the id of
    // the empty name.
    EXPECT_EQ(bpType(kTypeClass, static_cast<const char*>(nullptr), IntType).name, 0);
    const bpType chars(kTypeArray, kTypeChar, 1);
    EXPECT_EQ(TypeToString(chars), "ref char[]");
    // The flag given to this constructor belongs to the array and not to its element.
    EXPECT_EQ(chars.args.at(0).isRef, 0);
}

TEST(bpType, ArgumentAndCandidateTexts) {
    IntNode one, two;
    // Null entries are skipped without leaving an empty place or an extra comma, here and in the
    // candidate list below.
    std::vector<INode*> args{&one, nullptr, &two};
    EXPECT_EQ(ArgumentTypesText(args), "int, int");
    FunctionDef f(InternSymbol("f"), IntType);
    std::vector<FunctionDef*> candidates{&f, nullptr};
    EXPECT_EQ(CandidateTypesText(candidates), "MemFuncPtr<int>");
}

TEST(bpType, AnOverloadSetFindsTheSameSignatureWhateverTheReceiver) {
    // The order is receiver, parameter, return type.
    auto signature = [](const bpType& receiver, const bpType& parameter) {
        return bpType(kTypeMemFuncPtr, receiver, parameter, VoidType);
    };
    auto method = [&](const bpType& parameter) {
        auto* function = new FunctionDef;
        function->type = signature(Named(kTypeClass, "Base"), parameter);
        return function;
    };
    OverloadNode set;
    FunctionDef* takesInt = method(IntType);
    FunctionDef* takesString = method(StringType);
    set.functions = {takesInt, takesString};
    const bpType derived = Named(kTypeClass, "Derived");
    // The methods were declared on Base, yet a Derived receiver finds them, because only what
    // follows the receiver is compared.
    EXPECT_EQ(set.FindSameSignature(signature(derived, StringType)), takesString);
    EXPECT_EQ(set.FindSameSignature(signature(derived, BoolType)), nullptr);
    // The parameter would match takesInt, so this fails on the receiver alone: its name is
    // ignored, but it has to be a class.
    EXPECT_EQ(set.FindSameSignature(signature(IntType, IntType)), nullptr)
        << "a signature without a class receiver is no method's";
}
