// The declaration pass on classes built by hand: cases the source language
// cannot write (a struct with its own "Assign", a 'var' without a value) and
// the flags that guard each pass.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills the built-in tables first, since the passes look up classes such as the pobject root
// there. The span of tokens 1 to 3 gives messages a place to point at. The class is not yet known
// to any context: each test enters it in context.classes itself.
std::unique_ptr<ClassDef> SourceClass(const char* name, uint8_t isStruct = 0) {
    RegisterEngineApi();
    auto declared = std::make_unique<ClassDef>(SourceSpan(1, 3));
    declared->name = InternSymbol(name);
    declared->isStruct = isStruct;
    return declared;
}

// A null type stands for 'var', whose type has to come from init. The variable gets no span of its
// own, and the returned pointer lets a test set further flags or read the type a pass has filled
// in.
VariableDef* AddVariable(ClassDef& owner, const char* name, bpType* type, INode* init = nullptr) {
    auto* variable = new VariableDef();
    variable->name = InternSymbol(name);
    variable->type = type;
    variable->init = init;
    owner.variables.push_back(variable);
    return variable;
}

// Keeps the texts in the order they were reported, so that one comparison covers wording, order
// and number of the messages.
std::vector<std::string> DeclarationErrors(const CompileContext& context) {
    std::vector<std::string> texts;
    for (const CompileErrorRecord& error : context.errors) texts.push_back(error.message);
    return texts;
}

// Skips null entries and compares interned symbols rather than text; each match adds 1 to the
// count.
int CountMethods(const ClassDef& owner, const char* name) {
    int count = 0;
    for (const FunctionDef* method : owner.methods) count += method != nullptr && method->name == InternSymbol(name);
    return count;
}

} // namespace

TEST(ClassDeclaration, VarVariables) {
    std::unique_ptr<ClassDef> holder = SourceClass("VarHolder");
    AddVariable(*holder, "empty", nullptr);
    // A value that checks but has no type (void); a value whose check fails
    // (a call without callee) leaves its variable without a message.
    AddVariable(*holder, "nothing", nullptr, new BlockNode());
    AddVariable(*holder, "failed", nullptr, new FunctionCallNode());
    VariableDef* number = AddVariable(*holder, "number", nullptr, new IntNode());
    CompileContext context;
    // The class is entered under its symbol before the first pass, as in the other tests that
    // build a class with SourceClass.
    context.classes.FindOrInsert(holder->name) = holder.get();
    holder->CheckDeclaration(context);
    holder->InferVarTypes(context);
    // Three of the four variables stay without a type but only two messages appear: "empty" and
    // "nothing" report one each, in declaration order, and "failed" adds none.
    EXPECT_EQ(DeclarationErrors(context), (std::vector<std::string>{"var needs a value", "type can't be inferred"}));
    ASSERT_NE(number->type, nullptr);
    EXPECT_EQ(number->type->kind, kTypeInt);
    // Token 1 is the first token of the class, the only span set here that starts there.
    EXPECT_EQ(context.errors[0].firstToken, 1);
    // Whatever the passes push on these stacks has to be popped on the failing paths too, or the
    // next class would be checked inside leftover scopes.
    EXPECT_TRUE(context.classStack.empty() && context.controlStack.empty() && context.localScopes.empty());
}

// A struct that brings its own Assign keeps it and gets no Clone either; the same struct without
// one is the control and gets both.
TEST(ClassDeclaration, StructWithItsOwnAssignGetsNoValueFunctions) {
    std::unique_ptr<ClassDef> pair = SourceClass("OwnAssign", 1);
    AddVariable(*pair, "a", new bpType(IntType));
    auto* assign = new FunctionDef(SourceSpan(2, 2));
    assign->name = InternSymbol("Assign");
    assign->body = new BlockNode();
    pair->methods.push_back(assign);
    CompileContext context;
    context.classes.FindOrInsert(pair->name) = pair.get();
    pair->CheckDeclaration(context);
    // A count of 1 shows that no second Assign was generated beside the one added by hand.
    EXPECT_EQ(CountMethods(*pair, "Assign"), 1);
    EXPECT_EQ(CountMethods(*pair, "Clone"), 0);
    std::unique_ptr<ClassDef> plain = SourceClass("NoAssign", 1);
    AddVariable(*plain, "a", new bpType(IntType));
    // The second struct shares the context with the first, so the final check on errors covers
    // both.
    context.classes.FindOrInsert(plain->name) = plain.get();
    plain->CheckDeclaration(context);
    EXPECT_EQ(CountMethods(*plain, "Assign"), 1);
    EXPECT_EQ(CountMethods(*plain, "Clone"), 1);
    EXPECT_TRUE(context.errors.empty());
}

TEST(ClassDeclaration, RunsOnce) {
    std::unique_ptr<ClassDef> once = SourceClass("Once");
    CompileContext context;
    context.classes.FindOrInsert(once->name) = once.get();
    once->CheckDeclaration(context);
    // The class declares no destructor, so this one was made by the pass. Its address is kept to
    // show that the second call does not replace it.
    FunctionDef* destructor = once->destructor;
    ASSERT_NE(destructor, nullptr);
    once->CheckDeclaration(context);
    EXPECT_EQ(once->destructor, destructor);
    // A second run that was not stopped would add another constructor here and make it 2.
    EXPECT_EQ(once->constructors->functions.size(), 1u);
}

TEST(ClassDeclaration, SealedBaseStaticsInStructsAndHandles) {
    CompileContext context;
    std::unique_ptr<ClassDef> sealed = SourceClass("Sealed");
    sealed->isSealed = 1;
    context.classes.FindOrInsert(sealed->name) = sealed.get();
    std::unique_ptr<ClassDef> derived = SourceClass("FromSealed");
    // The base is given by name alone; the pass finds the class behind it through context.classes,
    // which is why "Sealed" is entered first.
    bpType base(kTypeClass);
    base.name = sealed->name;
    derived->bases.push_back(base);
    context.classes.FindOrInsert(derived->name) = derived.get();
    derived->CheckDeclaration(context);
    // The link to the base is made although the sealed base is reported, so an error does not
    // leave the class without its base.
    EXPECT_EQ(derived->baseClass, sealed.get());

    std::unique_ptr<ClassDef> value = SourceClass("WithStatic", 1);
    AddVariable(*value, "shared", new bpType(IntType))->isStatic = 1;
    context.classes.FindOrInsert(value->name) = value.get();
    value->CheckDeclaration(context);
    // The static variable is reported, yet its initializer is still created.
    EXPECT_NE(value->staticInitializer, nullptr);

    // Built without SourceClass, so it relies on the calls above to have filled the built-in
    // table. With no base listed, a handle class gets pobject as its base.
    ClassDef handle;
    handle.name = InternSymbol("NativeHandle");
    handle.isHandle = 1;
    handle.CheckDeclaration(context);
    EXPECT_EQ(handle.baseClass, *BuiltinClassTable().Find(kSymPobject));
    // All three classes report into one context, so the messages stand in the order of the
    // CheckDeclaration calls, and the handle class adds none.
    EXPECT_EQ(DeclarationErrors(context), (std::vector<std::string>{"superclass is sealed", "struct cannot have static vars"}));
}

TEST(ClassDeclaration, NativeClassGetsARuntimeTable) {
    CompileContext context;
    ClassDef native;
    native.name = InternSymbol("NativeThing");
    auto* destructor = new FunctionDef(&native, kFunctionDestructor);
    // Just a recognizable value to look for in the table; it is never called.
    destructor->nativeEntry = reinterpret_cast<void*>(0x1234);
    native.destructor = destructor;
    native.CheckDeclaration(context);
    ASSERT_NE(native.typeDescriptor, nullptr);
    ASSERT_EQ(native.runtimeTables.size(), 1u);
    // The table starts one word before the address that the type descriptor holds: words[0] is the
    // object locator and words[1] the first function.
    void** words = native.runtimeTables[0].get();
    EXPECT_EQ(native.typeDescriptor->vtable, &words[1]);
    EXPECT_EQ(words[1], reinterpret_cast<void*>(0x1234));
    ASSERT_FALSE(native.objectLocators.empty());
    EXPECT_EQ(words[0], native.objectLocators[0]);
    // The destructor fills two entries of the function list, so a class with nothing else virtual
    // has two and not one.
    EXPECT_EQ(native.vtableFunctions, (std::vector<FunctionDef*>{destructor, destructor}));
}

namespace {

// In the test below kind 3 marks an abstract method and kind 2 an override. The receiver is an
// explicit first parameter typed by the owner's name, so the owner must be named before this call.
FunctionDef* AddMethod(ClassDef& owner, const char* name, uint8_t virtualKind) {
    auto* method = new FunctionDef(SourceSpan(2, 2));
    method->name = InternSymbol(name);
    method->virtualKind = virtualKind;
    auto* self = new bpParam();
    self->name = kSymThis;
    self->type = bpType::ClassNamed(SymbolName(owner.name));
    method->params.push_back(self);
    method->returnType = IntType;
    owner.methods.push_back(method);
    return method;
}

// Only the name of the base is recorded; baseClass stays unset until CheckDeclaration resolves it,
// so both classes have to be in context.classes by then.
std::unique_ptr<ClassDef> DerivedClass(const char* name, const ClassDef& base) {
    std::unique_ptr<ClassDef> derived = SourceClass(name);
    derived->bases.push_back(bpType::ClassNamed(SymbolName(base.name)));
    return derived;
}

} // namespace

// Abstract methods come from the engine and stored units only; the source
// language cannot write them.
TEST(ClassDeclaration, AbstractMethodIsRequiredOfTheDirectSubclassOnly) {
    CompileContext context;
    std::unique_ptr<ClassDef> shape = SourceClass("AbstractShape");
    AddMethod(*shape, "Area", 3);
    std::unique_ptr<ClassDef> square = DerivedClass("LazySquare", *shape);
    std::unique_ptr<ClassDef> cube = DerivedClass("LazyCube", *square);
    std::unique_ptr<ClassDef> circle = DerivedClass("DoneCircle", *shape);
    FunctionDef* area = AddMethod(*circle, "Area", 2);
    for (ClassDef* declared : {shape.get(), square.get(), cube.get(), circle.get()})
        context.classes.FindOrInsert(declared->name) = declared;
    // Bases are declared before the classes derived from them, and all four before the first
    // Check, which runs with phase set to 1.
    for (ClassDef* declared : {shape.get(), square.get(), cube.get(), circle.get()}) declared->CheckDeclaration(context);
    context.phase = 1;
    for (ClassDef* declared : {shape.get(), square.get(), cube.get(), circle.get()}) declared->Check(context);
    // LazySquare and LazyCube both lack Area, but only LazySquare derives directly from
    // AbstractShape, so there is one message and not two.
    EXPECT_EQ(DeclarationErrors(context), std::vector<std::string>{"needs to override Area from AbstractShape"});
    // The override takes over the slot of the abstract method, which is what lets a call through
    // the base reach it.
    EXPECT_EQ(area->slot, shape->methods[0]->slot);
    EXPECT_EQ(*circle->members.Find(area->name), area);
}
