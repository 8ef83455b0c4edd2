// The tree creator's type declarations and members.

#include "TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

std::string Name(int16_t symbol) {
    return SymbolName(symbol);
}

// A null parameter shows up as "_" instead of being dereferenced, so a broken tree fails a
// comparison and does not crash the test.
std::vector<std::string> ParamNames(const std::vector<bpParam*>& params) {
    std::vector<std::string> names;
    for (const bpParam* param : params) names.push_back(param != nullptr ? Name(param->name) : "_");
    return names;
}

// The names in the order the class holds them. The order is part of what is tested, since template
// methods are moved to the front.
std::vector<std::string> MethodNames(const ClassDef& c) {
    std::vector<std::string> names;
    for (const FunctionDef* method : c.methods) names.push_back(Name(method->name));
    return names;
}

} // namespace

TEST(TreeCreatorEnums, ValuesCountOnFromTheLastExplicitOne) {
    struct Case {
        const char* text;
        std::vector<int32_t> values;
    };
    // An entry without a value right after an explicit one repeats that value, and the count goes
    // on from there: after B = 5, C is 5 and D is 6. An enum without explicit values starts at 0.
    // Hex and the L suffix are read too, and 0xFFFFFFFF comes out as -1 in 32 bits.
    const Case cases[] = {
        {"enum E { A, B = 5, C, D }", {0, 5, 5, 6}},
        {"enum F { X = 0x1F, Y }", {31, 31}},
        {"enum G { K = 7L }", {7}},
        {"enum H { P = 0xFFFFFFFF, Q }", {-1, -1}},
    };
    for (const Case& c : cases) {
        CompileResult unit = Unit(c.text);
        ASSERT_EQ(unit.enums.size(), 1u) << c.text;
        std::vector<int32_t> values;
        for (const EnumValueEntry& entry : unit.enums[0]->entries) {
            values.push_back(static_cast<int32_t>(entry.value));
            // The value is held twice, as a number in the entry and as a node, and the two must
            // agree. The node has no place in the source even for an explicit value, hence the -1.
            EXPECT_EQ(entry.valueNode->value, static_cast<int32_t>(entry.value));
            EXPECT_EQ(entry.valueNode->span.firstToken, -1);
        }
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST(TreeCreatorEnums, EntriesKeepTheirTextsAndTheEnumHasNoSpan) {
    CompileResult unit = Unit("enum Color { Red, Green }");
    const EnumDef& colors = *unit.enums.at(0);
    EXPECT_EQ(Name(colors.name), "Color");
    EXPECT_EQ(colors.entries.at(1).name, "Green");
    // A first token of -1 means no span. Code that maps tree nodes back to the text has to allow
    // for it on enums.
    EXPECT_EQ(colors.span.firstToken, -1);
    EXPECT_EQ(colors.tag, kTagEnumDef);
}

TEST(TreeCreatorClasses, TemplateMethodsComeFirstAndInstanceMethodsGetThis) {
    std::unique_ptr<ClassDef> c = OnlyClass("class C<T> { void f() {} static void g() {} T h<U>() {} }");
    ASSERT_NE(c, nullptr);
    // h is written last but comes first because it has type parameters of its own. f and g keep
    // their order in the source, so an index into methods is not a position in the text.
    EXPECT_EQ(MethodNames(*c), (std::vector<std::string>{"h", "f", "g"}));
    const FunctionDef& h = *c->methods[0];
    ASSERT_EQ(ParamNames(h.params), std::vector<std::string>{"this"});
    EXPECT_EQ(h.params[0]->name, kSymThis);
    // The implicit parameter has the class type with its own type parameters as arguments. The
    // argument T is an ordinary type of kind kTypeClass, not a kind apart, and the parameter
    // itself has no span since nobody wrote it.
    EXPECT_EQ(TypeToString(h.params[0]->type), "C<T>");
    EXPECT_EQ(h.params[0]->type.args.at(0).kind, kTypeClass);
    EXPECT_EQ(h.params[0]->span.firstToken, -1);
    EXPECT_EQ(h.typeParams, std::vector<int16_t>{InternSymbol("U")});
    EXPECT_EQ(TypeToString(h.returnType), "T");
    EXPECT_EQ(ParamNames(c->methods[1]->params), std::vector<std::string>{"this"});
    // A static method gets no "this", so its parameter list is just what the source has.
    EXPECT_TRUE(c->methods[2]->params.empty());
    EXPECT_EQ(c->typeParams, std::vector<int16_t>{InternSymbol("T")});
}

TEST(TreeCreatorClasses, HeaderFlagsBasesAndFields) {
    std::unique_ptr<ClassDef> c =
        OnlyClass("sealed class D : Base<int>, IThing { static outlet weak Foo a = 1, b; var c = 2, d = 3; }");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tag, kTagClassDef);
    EXPECT_EQ(c->isSealed, 1);
    EXPECT_EQ(c->isNative, 0);
    ASSERT_EQ(c->bases.size(), 2u);
    EXPECT_EQ(TypeToString(c->bases[0]), "Base<int>");
    EXPECT_EQ(TypeToString(c->bases[1]), "IThing");
    // Two declarations with two declarators each become four variables in one list, in source
    // order.
    ASSERT_EQ(c->variables.size(), 4u);
    const VariableDef& a = *c->variables[0];
    EXPECT_EQ(Name(a.name), "a");
    EXPECT_EQ(TypeToString(*a.type), "Foo");
    EXPECT_EQ(a.isStatic, 1);
    EXPECT_EQ(a.isOutlet, 1);
    // The 2 stands for weak, the same number that a weak capture of a lambda has.
    EXPECT_EQ(a.modifier, 2);
    EXPECT_EQ(Shape(a.init), "1");
    EXPECT_EQ(c->variables[1]->init, nullptr);
    // Compares pointers: a and b share one written type, yet each variable has a type object of
    // its own.
    EXPECT_NE(c->variables[1]->type, a.type);
    // 'var' fields: no type until it is inferred; all share the declaration's span.
    EXPECT_EQ(c->variables[2]->type, nullptr);
    EXPECT_EQ(Shape(c->variables[3]->init), "3");
    EXPECT_EQ(c->variables[2]->span.firstToken, c->variables[3]->span.firstToken);
    EXPECT_EQ(c->variables[2]->span.lastToken, c->variables[3]->span.lastToken);
}

// "Foo f(1, 2);" is read as a variable whose initial value is "new Foo(1, 2)"; the type is taken
// from the declaration.
TEST(TreeCreatorClasses, ADeclaratorWithArgumentsCreatesItsType) {
    std::unique_ptr<ClassDef> c = OnlyClass("class C { Foo f(1, 2); }");
    ASSERT_NE(c, nullptr);
    const auto* creation = As<NewNode>(c->variables.at(0)->init);
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(Shape(creation), "new Foo(1, 2)");
    // The span of the argument list: "1 , 2".
    EXPECT_EQ(creation->span.lastToken - creation->span.firstToken, 2);
}

TEST(TreeCreatorClasses, AMissingNameIsMinusOne) {
    // The text has syntax errors on purpose. Classes whose name is missing must still reach the
    // tree, and the well-formed B after them must not be lost.
    antlrcpp::Any result = Build("class { } interface { } class B { }", [](OrlinParser& p) { return p.compileUnit(); }, true);
    ASSERT_TRUE(result.is<CompileResult>());
    const CompileResult& unit = result.as<CompileResult>();
    ASSERT_EQ(unit.classes.size(), 3u);
    // A missing name is -1 and not 0: 0 is what nodes hold that have no name by nature, such as a
    // constructor. SymbolName is therefore not called for these two.
    EXPECT_EQ(unit.classes[0]->name, -1);
    EXPECT_EQ(unit.classes[1]->name, -1);
    EXPECT_EQ(Name(unit.classes[2]->name), "B");
}

TEST(TreeCreatorConstructors, KindsArgumentsAndBaseCalls) {
    std::unique_ptr<ClassDef> c = OnlyClass("class Foo { Foo(int a) : Base(a, 2) { } Foo() { } ~Foo { } static { } }");
    ASSERT_NE(c, nullptr);
    // The constructors are gathered under one overload node, which has no span itself. The pointer
    // is null in a type that has none, so it is checked before use.
    ASSERT_NE(c->constructors, nullptr);
    ASSERT_EQ(c->constructors->functions.size(), 2u);
    EXPECT_EQ(c->constructors->tag, kTagOverloadNode);
    EXPECT_EQ(c->constructors->span.firstToken, -1);
    const FunctionDef& first = *c->constructors->functions[0];
    EXPECT_EQ(first.functionKind, kFunctionConstructor);
    EXPECT_EQ(first.name, 0);
    // Unlike an instance method, a constructor gets no "this" in its parameters, and neither does
    // the destructor below.
    EXPECT_EQ(ParamNames(first.params), std::vector<std::string>{"a"});
    // The call after the colon is kept beside the body, with the name of the base and its own
    // argument list, and is not made into a statement.
    ASSERT_EQ(first.subconstructors.size(), 1u);
    EXPECT_EQ(Name(first.subconstructors[0].name), "Base");
    EXPECT_EQ(Shapes(first.subconstructors[0].args), "a, 2");
    EXPECT_EQ(first.returnType.kind, kTypeVoid);
    ASSERT_NE(c->destructor, nullptr);
    EXPECT_EQ(c->destructor->functionKind, kFunctionDestructor);
    EXPECT_TRUE(c->destructor->params.empty());
    ASSERT_NE(c->staticInitializer, nullptr);
    EXPECT_EQ(c->staticInitializer->functionKind, kFunctionStaticInitializer);
    EXPECT_TRUE(c->duplicateSpecials.empty());
}

// A second destructor or static constructor is kept, not dropped, so that
// the class check can report it.
TEST(TreeCreatorConstructors, SecondDestructorAndStaticConstructorAreKept) {
    std::unique_ptr<ClassDef> c = OnlyClass("class Foo { ~Foo { a(); } ~Foo { b(); } static { } static { c(); } }");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->destructor, nullptr);
    EXPECT_EQ(Shape(c->destructor->body), "{ a(); }");
    // The first of each kind keeps its place in the class. Later ones go to a single list in
    // source order, here "~Foo { b(); }" and then "static { c(); }", so functionKind is needed to
    // tell them apart.
    ASSERT_EQ(c->duplicateSpecials.size(), 2u);
    EXPECT_EQ(Shape(c->duplicateSpecials[0]->body), "{ b(); }");
    EXPECT_EQ(c->duplicateSpecials[1]->functionKind, kFunctionStaticInitializer);
    EXPECT_EQ(Shape(c->duplicateSpecials[1]->body), "{ c(); }");
}

TEST(TreeCreatorMethods, ModifiersRefAndReturnType) {
    std::unique_ptr<ClassDef> c =
        OnlyClass("class C { virtual int a() { } override ref Foo b(int x) { return x; } static void c() { } }");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->methods.size(), 3u);
    // One field covers both words: 1 is virtual and 2 is override.
    EXPECT_EQ(c->methods[0]->virtualKind, 1);
    EXPECT_EQ(c->methods[1]->virtualKind, 2);
    // The ref before a return type is a flag of the type, not of the method.
    EXPECT_EQ(c->methods[1]->returnType.isRef, 1);
    EXPECT_EQ(ParamNames(c->methods[1]->params), (std::vector<std::string>{"this", "x"}));
    EXPECT_EQ(Shape(c->methods[1]->body), "{ return x; }");
    EXPECT_EQ(c->methods[2]->isStatic, 1);
    EXPECT_EQ(c->methods[0]->functionKind, kFunctionPlain);
}

TEST(TreeCreatorProperties, AccessorFormsTable) {
    struct Case {
        const char* property;
        bool getter, setter, isAuto, readOnly;
    };
    // isAuto holds when no accessor has a body, and readOnly when no set is written at all. So
    // "get { return 1; } set;" is neither: it has a getter, no setter function, and may still be
    // written to. A null setter alone does not mean read-only.
    const Case cases[] = {
        {"int X { get; set; }", false, false, true, false},
        {"int X { get; }", false, false, true, true},
        {"int X => 5;", true, false, false, true},
        {"int X { get => 5; }", true, false, false, true},
        {"int X { get { return 1; } set; }", true, false, false, false},
        {"int X { get { return v; } set { v = newValue; } }", true, true, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ClassDef> owner = OnlyClass(std::string("class C { ") + c.property + " }");
        ASSERT_NE(owner, nullptr) << c.property;
        ASSERT_EQ(owner->fields.size(), 1u) << c.property;
        const FieldDef& field = *owner->fields[0];
        EXPECT_EQ(field.getter != nullptr, c.getter) << c.property;
        EXPECT_EQ(field.setter != nullptr, c.setter) << c.property;
        EXPECT_EQ(field.isAuto != 0, c.isAuto) << c.property;
        EXPECT_EQ(field.isReadOnly != 0, c.readOnly) << c.property;
        // The mark is there in each of the forms, with or without accessor bodies.
        EXPECT_EQ(field.fromSource, 1) << c.property;
    }
}

TEST(TreeCreatorProperties, AccessorsAreFunctionsWithThisAndNewValue) {
    std::unique_ptr<ClassDef> c =
        OnlyClass("class C<T> { int X { get { return v; } set { v = newValue; } } static int Y => 5; }");
    ASSERT_NE(c, nullptr);
    const FieldDef& x = *c->fields.at(0);
    // A getter is built like an instance method, with "this" of the full class type. A setter also
    // gets the implicit newValue, which has the property's type, and it returns nothing.
    EXPECT_EQ(ParamNames(x.getter->params), std::vector<std::string>{"this"});
    EXPECT_EQ(TypeToString(x.getter->params[0]->type), "C<T>");
    EXPECT_EQ(x.getter->returnType.kind, kTypeInt);
    EXPECT_EQ(ParamNames(x.setter->params), (std::vector<std::string>{"this", "newValue"}));
    EXPECT_EQ(x.setter->params[1]->name, kSymNewValue);
    EXPECT_EQ(x.setter->params[1]->type.kind, kTypeInt);
    EXPECT_EQ(x.setter->returnType.kind, kTypeVoid);
    EXPECT_EQ(Shape(x.setter->body), "{ v = newValue; }");
    // An arrow getter's body is the return itself, with the expression's span.
    const FieldDef& y = *c->fields.at(1);
    // A static property's accessor has no "this", as with static methods.
    EXPECT_EQ(y.isStatic, 1);
    ASSERT_NE(y.getter, nullptr);
    EXPECT_TRUE(y.getter->params.empty());
    ASSERT_NE(y.getter->body, nullptr);
    // There is no block around it, so code that walks accessor bodies must accept a bare return
    // node as well as a block.
    EXPECT_EQ(y.getter->body->tag, kTagReturnNode);
    EXPECT_EQ(Shape(y.getter->body), "return 5");
    EXPECT_EQ(y.getter->body->span.firstToken, y.getter->span.firstToken);
}

TEST(TreeCreatorProperties, ModifiersAndInitialValue) {
    std::unique_ptr<ClassDef> c = OnlyClass("class C { virtual int X { get; set; } = 3; }");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fields.at(0)->isVirtual, 1);
    // The value after the accessors belongs to the property itself; an automatic property has no
    // accessor function that could hold it.
    EXPECT_EQ(Shape(c->fields.at(0)->init), "3");
}

TEST(TreeCreatorInterfaces, MethodsGetThisOfTheBareInterface) {
    CompileResult unit = Unit("interface I<T> { int f(T a); string Name { get; } int Size { get; set; } }");
    ASSERT_EQ(unit.classes.size(), 1u);
    const ClassDef& i = *unit.classes[0];
    EXPECT_EQ(i.isInterface, 1);
    ASSERT_EQ(i.interfaceMethods.size(), 1u);
    const IFunctionDef& f = *i.interfaceMethods[0];
    EXPECT_EQ(ParamNames(f.params), (std::vector<std::string>{"this", "a"}));
    // The type is plain "I" without <T>, unlike in a class, where it would carry the type
    // parameters. Comparing it with a class's "this" type must take this into account.
    EXPECT_EQ(TypeToString(f.params[0]->type), "I");
    EXPECT_EQ(f.returnType.kind, kTypeInt);
    // An interface keeps its properties and methods in lists apart from those of a class, and its
    // constructors pointer is null.
    ASSERT_EQ(i.interfaceProperties.size(), 2u);
    EXPECT_EQ(i.interfaceProperties[0]->isReadOnly, 1);
    EXPECT_EQ(i.interfaceProperties[1]->isReadOnly, 0);
    EXPECT_EQ(i.constructors, nullptr);
}

TEST(TreeCreatorStructs, FieldsOnly) {
    CompileResult unit = Unit("struct P<T> { int x; T y; }");
    const ClassDef& p = *unit.classes.at(0);
    EXPECT_EQ(p.isStruct, 1);
    EXPECT_EQ(p.variables.size(), 2u);
    // Null, not an empty overload node, so code that handles structs and classes alike has to test
    // it first.
    EXPECT_EQ(p.constructors, nullptr);
    EXPECT_TRUE(p.methods.empty());
}

TEST(TreeCreatorExtensions, MembersGetThisOfTheExtendedType) {
    CompileResult unit = Unit("extension List<T> { int Count() { } static void Make() { } U Map<U>(int f) { } }");
    ASSERT_EQ(unit.extensions.size(), 1u);
    const ExtensionDef& x = *unit.extensions[0];
    EXPECT_EQ(x.typeName, "List");
    // Names here are strings, where a class holds symbol ids for its type parameters.
    EXPECT_EQ(x.typeParams, std::vector<std::string>{"T"});
    EXPECT_EQ(x.span.firstToken, -1);
    // The place in the source is in declSpan, which starts at the extension keyword, token 0. The
    // ordinary span stays at -1.
    EXPECT_EQ(x.declSpan.firstToken, 0);
    ASSERT_EQ(x.functions.size(), 3u);
    // Template methods come first here as in classes: Map is written last and stands first, which
    // leaves the static Make at index 2, without "this".
    EXPECT_EQ(Name(x.functions[0]->name), "Map");
    EXPECT_EQ(ParamNames(x.functions[0]->params), (std::vector<std::string>{"this", "f"}));
    EXPECT_EQ(TypeToString(x.functions[0]->params[0]->type), "List<T>");
    EXPECT_TRUE(x.functions[2]->params.empty());
}
