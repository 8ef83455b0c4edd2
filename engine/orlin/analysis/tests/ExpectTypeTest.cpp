// The implicit-conversion rule, with the two comparisons that are stricter
// than the element kind and the kind alone: array element classes must be
// related, and two enums must be the same enum.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include <gtest/gtest.h>

namespace {

// Dog derives from Animal and Car is unrelated to both. dog.baseClass points into the same object,
// so a copy of a Hierarchy would still refer to the original's animal.
struct Hierarchy {
    ClassDef animal, dog, car;

    Hierarchy() {
        animal.name = InternSymbol("Animal");
        dog.name = InternSymbol("Dog");
        car.name = InternSymbol("Car");
        dog.baseClass = &animal;
    }
};

// Carries the ClassDef as well as the name, since the relation between two classes is read from
// baseClass. The type only points to the class, which has to outlive it.
bpType ClassOf(ClassDef& declared) {
    bpType type(kTypeClass);
    type.name = declared.name;
    type.classDef = &declared;
    return type;
}

// Has a name but no ClassDef: the root classes are recognized by their symbols.
bpType RootClass(int16_t symbol) {
    bpType type(kTypeClass);
    type.name = symbol;
    return type;
}

bpType ArrayOf(const bpType& element) {
    return bpType(kTypeArray, element);
}

// Each call builds a separate type, so the case of the same enum shows that equal names are
// enough.
bpType EnumNamed(const char* name) {
    bpType type(kTypeEnum);
    type.name = InternSymbol(name);
    return type;
}

} // namespace

TEST(ExpectType, ConversionTable) {
    RegisterEngineApi();
    Hierarchy classes;
    const bpType animal = ClassOf(classes.animal);
    const bpType dog = ClassOf(classes.dog);
    const bpType car = ClassOf(classes.car);
    struct Case {
        const char* what;
        bpType expected;
        bpType actual;
        bool accepted;
        const char* message;
    };
    // Accepted cases carry an empty message. Some refusals are easy to miss: null suits classes,
    // arrays, closures and IntPtr but not string; char widens to int, yet int does not become
    // float; and the ref flag must agree in both directions. For closures with different results
    // the message names the result types, not the closures.
    const Case cases[] = {
        {"null for string", StringType, NullType, false, "unexpected type object, expected string"},
        {"null for a class", car, NullType, true, ""},
        {"null for an array", ArrayOf(IntType), NullType, true, ""},
        {"null for a closure", bpType(kTypeFunc, VoidType), NullType, true, ""},
        {"null for IntPtr", IntPtrType, NullType, true, ""},
        {"char for int", IntType, CharType, true, ""},
        {"int for char", CharType, IntType, false, "unexpected type int, expected char"},
        {"int for float", FloatType, IntType, false, "unexpected type int, expected float"},
        {"int for an enum", EnumNamed("Color"), IntType, false, "unexpected type int, expected Color"},
        {"array for object", RootClass(kSymObject), ArrayOf(IntType), true, ""},
        {"closure for pobject", RootClass(kSymPobject), bpType(kTypeFunc, VoidType), true, ""},
        {"function pointer for IntPtr", IntPtrType, bpType(kTypeFuncPtr, VoidType), true, ""},
        {"int[] for float[]", ArrayOf(FloatType), ArrayOf(IntType), false, "unexpected array type int[], expected float[]"},
        {"Dog[] for Car[]", ArrayOf(car), ArrayOf(dog), false, "unexpected array type Dog[], expected Car[]"},
        {"Dog[] for Animal[]", ArrayOf(animal), ArrayOf(dog), true, ""},
        {"ref int for int", IntType, bpType(kTypeInt, 1), false, "unexpected type ref int, expected int"},
        {"int for ref int", bpType(kTypeInt, 1), IntType, false, "unexpected type int, expected ref int"},
        {"another enum", EnumNamed("Color"), EnumNamed("Mood"), false, "unexpected type Mood, expected Color"},
        {"the same enum", EnumNamed("Color"), EnumNamed("Color"), true, ""},
        {"derived for base", animal, dog, true, ""},
        {"base for derived", dog, animal, false, "can't convert object Animal to expected Dog"},
        {"unrelated class", car, dog, false, "can't convert object Dog to expected Car"},
        {"closures of different results", bpType(kTypeFunc, IntType), bpType(kTypeFunc, StringType), false,
         "unexpected type string, expected int"},
    };
    for (const Case& c : cases) {
        CompileContext context;
        // Only the position of this node matters: its first token, 7, must turn up in the message.
        IntNode at(SourceSpan(7, 9));
        EXPECT_EQ(context.ExpectType(&c.expected, &c.actual, &at, false), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_TRUE(context.errors.empty()) << c.what;
            // The rest of the loop is about refusals: one message at the right token, then the
            // silent run.
            continue;
        }
        // Stops the whole test when the count is wrong, since the next line reads errors[0].
        ASSERT_EQ(context.errors.size(), 1u) << c.what;
        EXPECT_EQ(context.errors[0].message, c.message) << c.what;
        EXPECT_EQ(context.errors[0].firstToken, 7) << c.what;
        // Silent: the same answer and no message.
        CompileContext quiet;
        EXPECT_FALSE(quiet.ExpectType(&c.expected, &c.actual, &at, true)) << c.what;
        EXPECT_TRUE(quiet.errors.empty()) << c.what;
    }
}

TEST(ExpectType, NullDescriptorIsRefusedSilently) {
    CompileContext context;
    // The flag for silence is off and still no message may appear. The node is null as well, so
    // there would be no position to report.
    EXPECT_FALSE(context.ExpectType(nullptr, &IntType, nullptr, false));
    EXPECT_FALSE(context.ExpectType(&IntType, nullptr, nullptr, false));
    EXPECT_TRUE(context.errors.empty());
}
