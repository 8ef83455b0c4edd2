// Resolving written types against the class and enum tables.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a type as it stands before Resolve: a kind, an interned name and arguments, with no class
// attached yet.
bpType WrittenType(uint8_t kind, const char* text, std::vector<bpType> args = {}) {
    bpType type(kind);
    type.name = InternSymbol(text);
    type.args = std::move(args);
    return type;
}

// Ends each message with a newline, so a test comparing the whole text also fails on an extra
// error; an empty result means none were reported.
std::string ResolveErrors(const CompileContext& context) {
    std::string text;
    for (const CompileErrorRecord& error : context.errors)
        text += error.message + "\n";
    return text;
}

// A template class Box<T> { T item; } of the unit.
struct TemplateUnit {
    CompileContext context;
    std::unique_ptr<ClassDef> box = std::make_unique<ClassDef>(SourceSpan(0, 5));
    std::vector<std::unique_ptr<ClassDef>> instances;

    TemplateUnit() {
        // The engine's types have to be registered before any type is resolved; the tests without
        // this fixture make the same call themselves.
        RegisterEngineApi();
        box->name = InternSymbol("Box");
        box->typeParams = {InternSymbol("T")};
        auto* item = new VariableDef();
        item->name = InternSymbol("item");
        // The parameter T is written like any class name; making an instance replaces it with the
        // argument.
        item->type = new bpType(WrittenType(kTypeClass, "T"));
        box->variables.push_back(item);
        // The table gets a plain pointer, while box stays the owner.
        context.classes.FindOrInsert(box->name) = box.get();
    }

    // Instances made by Resolve are found only through the class table, as plain pointers, so they
    // are collected here to be deleted. The template is skipped because box already owns it and it
    // would be deleted twice. Members go in reverse order: the instances first, then the template,
    // then the context.
    ~TemplateUnit() {
        context.classes.ForEach([&](int16_t, ClassDef* found) {
            if (found != box.get()) instances.emplace_back(found);
        });
    }
};

} // namespace

TEST(Resolve, PrimitivesAndHandles) {
    RegisterEngineApi();
    CompileContext context;
    bpType pointer(kTypeIntPtr);
    EXPECT_TRUE(pointer.Resolve(context, nullptr));
    // For a built-in kind the class comes from the table keyed by kind, not from the unit's own
    // classes.
    EXPECT_EQ(pointer.classDef, *KindClassTable().Find(kTypeIntPtr));
    bpType text(kTypeString);
    EXPECT_TRUE(text.Resolve(context, nullptr));
    EXPECT_EQ(text.classDef, *KindClassTable().Find(kTypeString));
    // Resolve may rewrite the kind: pobject is written as a class name but becomes a pointer-sized
    // handle, and EventType below becomes an enum that takes the class shared by the enum kind.
    bpType handle = WrittenType(kTypeClass, "pobject");
    EXPECT_TRUE(handle.Resolve(context, nullptr));
    EXPECT_EQ(handle.kind, kTypeIntPtr);
    bpType engineEnum = WrittenType(kTypeClass, "EventType");
    EXPECT_TRUE(engineEnum.Resolve(context, nullptr));
    EXPECT_EQ(engineEnum.kind, kTypeEnum);
    EXPECT_EQ(engineEnum.classDef, *KindClassTable().Find(kTypeEnum));
    EXPECT_EQ(ResolveErrors(context), "");
}

TEST(Resolve, Failures) {
    RegisterEngineApi();
    struct Case {
        bpType type;
        const char* message;
    };
    // Each row expects exactly one message. For an array of a missing class that is the error of
    // the element alone, with no second one for the array; a missing template is named together
    // with its arguments.
    const Case cases[] = {
        {WrittenType(kTypeIntPtr, "NoSuchHandle"), "can't resolve NoSuchHandle\n"},
        {WrittenType(kTypeClass, "NoSuchClass"), "can't resolve NoSuchClass\n"},
        {bpType(kTypeInt, StringType), "type cannot be templated\n"},
        {bpType(kTypeArray, WrittenType(kTypeClass, "Missing")), "can't resolve Missing\n"},
        {bpType(kTypeArray), "array requires one type\n"},
        {WrittenType(kTypeClass, "NoTemplate", {IntType}), "can't resolve NoTemplate<int>\n"},
        {WrittenType(kTypeEnum, "NoEnum"), "can't resolve NoEnum\n"},
    };
    for (const Case& c : cases) {
        // A new context for each row keeps the errors of one out of the next.
        CompileContext context;
        // Resolve changes the type it is called on, so it works on a copy of the constant row.
        bpType type = c.type;
        EXPECT_FALSE(type.Resolve(context, nullptr)) << c.message;
        EXPECT_EQ(ResolveErrors(context), c.message);
    }
}

TEST(Resolve, ArraysGetTheirClass) {
    RegisterEngineApi();
    CompileContext context;
    bpType numbers(kTypeArray, IntType);
    ASSERT_TRUE(numbers.Resolve(context, nullptr));
    ASSERT_NE(numbers.classDef, nullptr);
    EXPECT_STREQ(SymbolName(numbers.classDef->name), "int[]");
    EXPECT_EQ(numbers.classDef->isArray, 1);
    EXPECT_EQ(numbers.classDef->elementSize, 4);
    // Built separately from the first, yet it must end up with the very same class object, so
    // int[] has one class however often it is written.
    bpType again(kTypeArray, IntType);
    ASSERT_TRUE(again.Resolve(context, nullptr));
    EXPECT_EQ(again.classDef, numbers.classDef);
}

TEST(Resolve, OneInstancePerArgumentText) {
    TemplateUnit unit;
    bpType first = WrittenType(kTypeClass, "Box", {IntType});
    bpType second = WrittenType(kTypeClass, "Box", {IntType});
    // The 1 marks the argument as passed by reference. That changes the argument text to "ref
    // int", and instances are told apart by that text, so this is a different class from Box<int>.
    bpType byReference = WrittenType(kTypeClass, "Box", {bpType(kTypeInt, 1)});
    ASSERT_TRUE(first.Resolve(unit.context, nullptr));
    ASSERT_TRUE(second.Resolve(unit.context, nullptr));
    ASSERT_TRUE(byReference.Resolve(unit.context, nullptr));
    EXPECT_EQ(first.classDef, second.classDef);
    EXPECT_NE(first.classDef, byReference.classDef);
    EXPECT_STREQ(SymbolName(first.classDef->name), "Box<int>");
    EXPECT_STREQ(SymbolName(byReference.classDef->name), "Box<ref int>");
    EXPECT_EQ(first.classDef->variables[0]->type->kind, kTypeInt);
    // Box itself, Box<int> and Box<ref int>; the second Box<int> added nothing.
    EXPECT_EQ(unit.context.classes.Count(), 3u);
    EXPECT_EQ(ResolveErrors(unit.context), "");
}

TEST(Resolve, WrongArgumentCountMakesNoInstance) {
    TemplateUnit unit;
    // Box now takes two arguments, so one is too few and three are too many.
    unit.box->typeParams.push_back(InternSymbol("U"));
    bpType tooFew = WrittenType(kTypeClass, "Box", {IntType});
    bpType tooMany = WrittenType(kTypeClass, "Box", {IntType, IntType, IntType});
    EXPECT_FALSE(tooFew.Resolve(unit.context, nullptr));
    EXPECT_FALSE(tooMany.Resolve(unit.context, nullptr));
    EXPECT_EQ(ResolveErrors(unit.context),
              "template arguments count mismatch\ntemplate arguments count mismatch\n");
    // Only Box is left: a refused use must not leave a partly made instance in the table.
    EXPECT_EQ(unit.context.classes.Count(), 1u);
}

TEST(Resolve, FunctionAddedToTheTemplateIsClonedIntoTheInstance) {
    TemplateUnit unit;
    bpType written = WrittenType(kTypeClass, "Box", {StringType});
    ASSERT_TRUE(written.Resolve(unit.context, nullptr));
    ClassDef* instance = written.classDef;
    // As an extension of the template attaches it, after the instance exists.
    auto* get = new FunctionDef(SourceSpan(3, 3));
    get->name = InternSymbol("Get");
    // The return type is the template's parameter, so the clone shows whether it was replaced by
    // string.
    get->returnType = WrittenType(kTypeClass, "T");
    get->isStatic = 1;
    get->body = new BlockNode();
    // The method goes into both the list and the name lookup of the template; the existing
    // instance is told nothing.
    unit.box->methods.push_back(get);
    unit.box->members.FindOrInsert(get->name) = get;
    // The lookup on the instance is what makes the clone: it does not have Get yet, finds it in
    // the template, and adds its own copy with the instance as owner.
    INode* found = instance->FindMethod(get->name, &unit.context);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->tag, kTagFunctionDef);
    auto* clone = static_cast<FunctionDef*>(found);
    EXPECT_NE(clone, get);
    EXPECT_EQ(clone->owner, instance);
    EXPECT_EQ(clone->returnType.kind, kTypeString);
    // As a static method it has no receiver in its type, and without parameters only the return
    // type remains.
    EXPECT_EQ(TypeToString(clone->type), "FuncPtr<string>");
    EXPECT_EQ(instance->methods.back(), clone);
    // A second lookup must return the stored clone and not make another.
    EXPECT_EQ(instance->FindMethod(get->name, &unit.context), clone);
    EXPECT_EQ(ResolveErrors(unit.context), "");
}

TEST(Resolve, ArrayClassesAnswerWithTheMembersOfArray) {
    RegisterEngineApi();
    CompileContext context;
    bpType numbers(kTypeArray, IntType);
    ASSERT_TRUE(numbers.Resolve(context, nullptr));
    FunctionDef extension(SourceSpan(1, 1));
    const int16_t name = InternSymbol("ArrayOnlyExtension");
    // This table is shared by all array classes, and the function entered is a local of this test.
    // It has to be removed again below, or the table would keep a pointer to a destroyed object.
    ArrayClass().members.FindOrInsert(name) = &extension;
    EXPECT_EQ(numbers.classDef->FindMethod(name, &context), &extension);
    ArrayClass().members.Remove(name);
    // Finding nothing after the removal shows that int[] asks the shared class each time and kept
    // no copy of the earlier answer.
    EXPECT_EQ(numbers.classDef->FindMethod(name, &context), nullptr);
}

TEST(Resolve, InstanceIsCheckedAtOnceOnlyWhileBodiesAreChecked) {
    TemplateUnit unit;
    bpType duringDeclarations = WrittenType(kTypeClass, "Box", {IntType});
    ASSERT_TRUE(duringDeclarations.Resolve(unit.context, nullptr));
    EXPECT_EQ(duringDeclarations.classDef->isDeclared, 1);
    EXPECT_EQ(duringDeclarations.classDef->isChecked, 0);
    // Phase 1 is the checking of bodies. Before it, an instance is declared but its bodies are
    // left for later; from here on, a new instance is checked as soon as it is made.
    unit.context.phase = 1;
    // A different argument is needed to get a new instance, since Box<int> already exists from the
    // earlier phase.
    bpType duringBodies = WrittenType(kTypeClass, "Box", {StringType});
    ASSERT_TRUE(duringBodies.Resolve(unit.context, nullptr));
    EXPECT_EQ(duringBodies.classDef->isChecked, 1);
    // Checking the instance must leave the phase of the surrounding work as it was.
    EXPECT_EQ(unit.context.phase, 1);
}

namespace {

// Wraps from the inside out, one level each time round: an array kind over int with 2 levels gives
// int[][], and 0 levels returns the type unchanged.
bpType Wrapped(uint8_t kind, bpType type, int levels) {
    for (int i = 0; i < levels; ++i)
        type = bpType(kind, std::move(type));
    return type;
}

} // namespace

// Each level of an array names its class by the whole text within it: a
// stored type hundreds of levels deep cost the cube of its depth and
// interned a name per level. The limit refuses one before any level is named.
TEST(Resolve, TypesNestedBeyondTheLimitAreRefusedBeforeAnyLevelIsNamed) {
    RegisterEngineApi();
    struct Case {
        const char* label;
        bpType type;
    };
    // The limit is 64 levels, counted across kinds: 40 arrays inside 25 closures make 65. The last
    // row has a flat first argument and 64 arrays in the second, which with the function type
    // around them make 65, so the depth must be taken from the deepest argument and not the first.
    const Case cases[] = {
        {"arrays 65 deep", Wrapped(kTypeArray, IntType, 65)},
        {"arrays 500 deep", Wrapped(kTypeArray, IntType, 500)},
        {"function types 65 deep", Wrapped(kTypeFuncPtr, IntType, 65)},
        {"closures of arrays 65 deep", Wrapped(kTypeFunc, Wrapped(kTypeArray, IntType, 40), 25)},
        {"a deep argument after a flat one",
         bpType(kTypeFuncPtr, IntType, Wrapped(kTypeArray, CharType, 64))},
    };
    for (const Case& c : cases) {
        CompileContext context;
        bpType type = c.type;
        // Taken after the type is built and just before Resolve, so any difference comes from
        // names interned while resolving.
        const size_t names = ProcessSymbolTable().Count();
        EXPECT_FALSE(type.Resolve(context, nullptr)) << c.label;
        EXPECT_EQ(ResolveErrors(context), "type nesting too deep: more than 64 levels\n") << c.label;
        EXPECT_EQ(ProcessSymbolTable().Count(), names) << c.label;
    }
}

TEST(Resolve, TypeAtTheNestingLimitGetsItsClasses) {
    RegisterEngineApi();
    CompileContext context;
    bpType deepest = Wrapped(kTypeArray, ByteType, 64);
    ASSERT_TRUE(deepest.Resolve(context, nullptr)) << ResolveErrors(context);
    ASSERT_NE(deepest.classDef, nullptr);
    // The expected class name is byte followed by 64 pairs of brackets, since each level spells
    // out everything inside it.
    std::string name = "byte";
    for (int i = 0; i < 64; ++i)
        name += "[]";
    EXPECT_EQ(SymbolName(deepest.classDef->name), name);
    // The element type is itself an array, 63 levels deep, and must keep its own argument.
    EXPECT_EQ(deepest.classDef->elementType.args.size(), 1u);
}
