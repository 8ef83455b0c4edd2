/*
 * Checks the syntax tree nodes and declaration objects of the script analysis on hand-built
 * instances: the tests link nodes through public fields and read back tags, types, sizes and error
 * records. Errors go into a CompileContext local to the test, so none carry over. Several tests
 * rest on destructors more than on expectations: an object made with new is handed to an owner
 * that must delete it once, while stack objects are linked through fields that don't own. The last
 * tests cover the symbol map, the moves of a compile result and the process-wide tables.
 */
#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Tags are written as plain numbers, 0 to 46 without a gap, instead of through the tag constants,
// so renumbering a constant fails here.
TEST(Nodes, TagsAndExecutableDefaults) {
    struct Case {
        // Returns a new node that the caller has to delete; going through a function lets one loop
        // cover constructors of unrelated classes.
        std::function<INode*()> make;
        int32_t tag;
        uint8_t executable;
    };
    const Case cases[] = {
        {[] { return new IndexNode; }, 0, 0},         {[] { return new bpCapture; }, 1, 0},
        {[] { return new bpParam; }, 2, 0},           {[] { return new OverloadNode; }, 3, 0},
        {[] { return new FunctionDef; }, 4, 0},       {[] { return new VariableDef; }, 5, 0},
        {[] { return new FieldDef; }, 6, 0},          {[] { return new IFunctionDef; }, 7, 0},
        {[] { return new ClassDef; }, 8, 0},          {[] { return new StringNode("", SourceSpan()); }, 9, 0},
        {[] { return new BoolNode; }, 10, 0},         {[] { return new IntNode; }, 11, 0},
        {[] { return new CharNode; }, 12, 0},         {[] { return new FloatNode; }, 13, 0},
        {[] { return new VarDefNode; }, 14, 1},       {[] { return new VarNode; }, 15, 0},
        {[] { return new FunctionCallNode; }, 16, 1}, {[] { return new FunctionNode; }, 17, 0},
        {[] { return new SwitchNode; }, 18, 1},       {[] { return new MapConstructor; }, 19, 0},
        {[] { return new ArrayConstructor; }, 20, 0}, {[] { return new ReturnNode; }, 21, 1},
        {[] { return new BlockNode; }, 22, 1},        {[] { return new BreakNode; }, 23, 1},
        {[] { return new ContinueNode; }, 24, 1},     {[] { return new WhileNode; }, 25, 1},
        {[] { return new BranchNode; }, 26, 1},       {[] { return new RangeNode; }, 27, 0},
        {[] { return new NullNode; }, 28, 0},         {[] { return new ForeachNode; }, 29, 1},
        {[] { return new ForNode; }, 30, 1},          {[] { return new AssignNode; }, 31, 1},
        {[] { return new LocalNode; }, 32, 0},        {[] { return new NewNode; }, 33, 0},
        {[] { return new IsNode; }, 34, 1},           {[] { return new AsNode; }, 35, 1},
        {[] { return new TernaryNode; }, 36, 0},      {[] { return new NewClassNode; }, 37, 0},
        {[] { return new OptNode; }, 38, 0},          {[] { return new DoubleNode; }, 39, 0},
        {[] { return new ExtensionDef; }, 40, 0},     {[] { return new Int64Node; }, 41, 0},
        {[] { return new EnumDef; }, 42, 0},          {[] { return new DefaultNode; }, 43, 0},
        {[] { return new IFieldDef; }, 44, 0},        {[] { return new StringVarNode; }, 45, 0},
        {[] { return new TokenStreamNode; }, 46, 0},
    };
    for (const Case& c : cases) {
        // The node is deleted through an INode pointer, which is defined only while INode's
        // destructor is virtual.
        std::unique_ptr<INode> node(c.make());
        EXPECT_EQ(node->tag, c.tag);
        // The rows have no names, so the streamed tag is what tells which row failed.
        EXPECT_EQ(node->isExecutable, c.executable) << c.tag;
        EXPECT_EQ(node->parent, nullptr) << c.tag;
    }
}

TEST(Nodes, DefaultOperations) {
    CompileContext context;
    TokenStreamNode node(SourceSpan(3, 4));
    EXPECT_TRUE(node.Check(context));
    // The second argument silences the report: with true the refusal leaves the error list empty,
    // with false the same refusal adds one record.
    EXPECT_FALSE(node.CheckAssignable(context, true));
    EXPECT_TRUE(context.errors.empty());
    EXPECT_FALSE(node.CheckAssignable(context, false));
    ASSERT_EQ(context.errors.size(), 1u);
    EXPECT_EQ(context.errors[0].message, "node is not a reference");
    EXPECT_EQ(context.errors[0].level, 1);
    // The record takes its position from the node's span, here tokens 3 to 4.
    EXPECT_EQ(context.errors[0].firstToken, 3);
    EXPECT_EQ(context.errors[0].lastToken, 4);
    EXPECT_FALSE(node.AlwaysReturns());
    EXPECT_EQ(node.GetType(), &VoidType);
    EXPECT_EQ(node.GetReceiver(), nullptr);
    EXPECT_EQ(node.Clone({}, {}), nullptr);
    EXPECT_EQ(node.ToSource(2), "");
    std::vector<std::pair<INode*, INode*>> visits;
    // A node without children still reports itself, so one call is expected, with the node as
    // second argument.
    node.Visit(nullptr, [&](INode* parent, INode* visited) { visits.emplace_back(parent, visited); });
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].second, &node);
    // Calling an empty std::function throws, so Visit has to call its callback without testing it,
    // and an empty one doesn't pass silently.
    EXPECT_THROW(node.Visit(nullptr, INode::VisitCallback()), std::bad_function_call);
}

TEST(Nodes, AnErrorWithoutANodeHasNoPosition) {
    CompileContext context;
    context.AddError(nullptr, "general");
    ASSERT_EQ(context.errors.size(), 1u);
    // Token 0 is a real position, so a missing one is marked by -1.
    EXPECT_EQ(context.errors[0].firstToken, -1);
    EXPECT_EQ(context.errors[0].lastToken, -1);
}

TEST(Nodes, LiteralTypes) {
    IntNode number;
    EXPECT_EQ(number.GetType(), &IntType);
    // The type follows the flag at the time of the call: the same node answers int before this
    // line and float after it.
    number.asFloat = 1;
    EXPECT_EQ(number.GetType(), &FloatType);
    StringNode text("x", SourceSpan(1, 1));
    EXPECT_EQ(text.GetType(), &StringType);
    text.isWide = 1;
    // Wide text has a type of its own, compared here by its printed name and not by address.
    EXPECT_EQ(TypeToString(*text.GetType()), "wstring");
    EXPECT_EQ(NullNode().GetType(), &NullType);
    EXPECT_EQ(Int64Node().GetType(), &LongType);
}

TEST(Nodes, NameAndCallTypes) {
    VarNode name;
    // A name without a declaration or a resolved type reads as void, not as a null pointer.
    EXPECT_EQ(name.GetType(), &VoidType);
    VarDefNode declaration;
    declaration.type = new bpType(kTypeDouble);
    name.decl = &declaration;
    // The result points at the declaration's own type object, so the addresses match and not just
    // the kinds.
    EXPECT_EQ(name.GetType(), declaration.type);
    // A resolved type goes before the declared one: the declaration still says double, yet the
    // name now reads as int.
    name.resolvedType = IntType;
    EXPECT_EQ(name.GetType()->kind, kTypeInt);
    FunctionCallNode call;
    EXPECT_EQ(call.GetType(), &VoidType);
    // Of the two type arguments, int and bool, the call takes the second as its result type.
    call.calleeType = bpType(kTypeFuncPtr, IntType, BoolType);
    EXPECT_EQ(call.GetType()->kind, kTypeBool);
}

// The construction a call became shares the call's arguments: each argument
// is deleted once (the address checker would report a second delete).
TEST(Nodes, ACallAndItsConstructionShareArguments) {
    auto call = std::make_unique<FunctionCallNode>();
    call->args.push_back(new IntNode);
    call->args.push_back(new IntNode);
    call->ctorCall = new NewNode;
    // This copies the pointers, not the nodes, so both lists now name the same two IntNodes.
    call->ctorCall->args = call->args;
    call->ctorCall->type = bpType(kTypeClass);
    // The construction decides the call's type; calleeType was left unset.
    EXPECT_EQ(call->GetType()->kind, kTypeClass);
    call.reset();
}

// Whether the node owns its class depends on its type: with no type set it deletes classDef, with
// a class type it leaves it alone.
TEST(Nodes, AnUncheckedNewClassNodeDeletesItsClass) {
    auto unchecked = std::make_unique<NewClassNode>();
    unchecked->classDef = new ClassDef;
    unchecked.reset(); // the leak check would report the class otherwise
    // Declared outside the block so that it outlives the node; it is on the stack, so a delete by
    // the node would be an error.
    ClassDef kept;
    {
        NewClassNode checked;
        checked.classDef = &kept;
        checked.type = bpType(kTypeClass);
    }
    EXPECT_EQ(kept.tag, kTagClassDef);
}

TEST(Nodes, AClassDeletesEachMethodOnceDespiteItsOverloadSets) {
    auto owner = std::make_unique<ClassDef>();
    auto* method = new FunctionDef(SourceSpan(1, 2));
    owner->methods.push_back(method);
    // The overload set names a method that the methods list holds too, so the set must not bring
    // about a second delete.
    owner->overloadSets.push_back(new OverloadNode(method));
    // This constructor and the destructor below are in no methods list, so the class has to reach
    // them through these two members or they would leak.
    owner->constructors = new OverloadNode(new FunctionDef(owner.get(), kFunctionConstructor));
    owner->duplicateSpecials.push_back(new FunctionDef(owner.get(), kFunctionDestructor));
    owner.reset();
}

TEST(Nodes, DeclarationConstructors) {
    // A class without source tokens counts as native: an empty span or none gives 1, the span 0 to
    // 5 gives 0.
    EXPECT_EQ(ClassDef(SourceSpan()).isNative, 1);
    EXPECT_EQ(ClassDef(SourceSpan(0, 5)).isNative, 0);
    EXPECT_EQ(ClassDef().isNative, 1);
    FunctionDef reader;
    // The constructor used decides virtualKind: without a span it starts at 1, with one it starts
    // at 0.
    EXPECT_EQ(reader.virtualKind, 1);
    EXPECT_EQ(reader.functionKind, kFunctionPlain);
    EXPECT_EQ(reader.slot, -1);
    FunctionDef source(SourceSpan(2, 9));
    EXPECT_EQ(source.virtualKind, 0);
    EXPECT_EQ(source.span.lastToken, 9);
    ClassDef owner;
    FunctionDef special(&owner, kFunctionDestructor);
    EXPECT_EQ(special.owner, &owner);
    EXPECT_EQ(special.functionKind, kFunctionDestructor);
    FunctionDef native(3, nullptr, IntType);
    EXPECT_EQ(TypeToString(*native.GetType()), "FuncPtr<int>");
    // Without the pointer argument of the constructor above, the same return type yields a member
    // function pointer type instead of FuncPtr.
    FunctionDef nativeMethod(3, IntType);
    EXPECT_EQ(nativeMethod.virtualKind, 1);
    EXPECT_EQ(nativeMethod.type.kind, kTypeMemFuncPtr);
    // The address 1 is a dummy: the test neither calls nor reads through it.
    FieldDef nativeProperty(3, IntType, reinterpret_cast<void*>(1), nullptr, 1);
    EXPECT_EQ(nativeProperty.isReadOnly, 1);
    EXPECT_EQ(nativeProperty.isInstance, 1);
    IFunctionDef interfaceMethod(3, BoolType);
    EXPECT_EQ(interfaceMethod.returnType.kind, kTypeBool);
    EXPECT_EQ(interfaceMethod.type.kind, kTypeMemFuncPtr);
    EXPECT_EQ(interfaceMethod.slot, -1);
    // Offsets and slots start at -1 so that an unassigned one can't be taken for the first, 0.
    EXPECT_EQ(VariableDef().offset, -1);
    EXPECT_EQ(FieldDef().slot, -1);
    EXPECT_EQ(IFieldDef().slot, -1);
    EXPECT_EQ(bpCapture().sourceIndex, -1);
    EXPECT_EQ(IsNode().testSlot, -1);
    EXPECT_EQ(SwitchNode().tempSlot, -1);
    EXPECT_EQ(LocalNode().slot, -1);
}

namespace {

// Gives the variable a type, which a bare VariableDef lacks; InstanceSizes uses both forms.
VariableDef* Field(uint8_t kind, uint8_t isStatic = 0) {
    auto* variable = new VariableDef;
    variable->type = new bpType(kind);
    variable->isStatic = isStatic;
    return variable;
}

} // namespace

TEST(Nodes, InstanceSizes) {
    ClassDef root;
    root.variables = {Field(kTypeInt), Field(kTypeBool)};
    // The 16 bytes that an object takes without fields, then int and bool together in the next 8,
    // make 24.
    EXPECT_EQ(root.InstanceSize(true), 24);
    ClassDef byteStruct;
    byteStruct.isStruct = 1;
    byteStruct.variables = {Field(kTypeByte)};
    // A struct has no such 16 bytes, and its single byte is rounded up to 8.
    EXPECT_EQ(byteStruct.InstanceSize(false), 8);
    ClassDef staticOnly;
    // Neither a static variable nor one without a type takes room in the instance, so the size
    // stays at 16.
    staticOnly.variables = {Field(kTypeInt, 1), new VariableDef};
    EXPECT_EQ(staticOnly.InstanceSize(false), 16);
    ClassDef iface;
    root.interfaces = {&iface};
    ClassDef derived;
    derived.baseClass = &root;
    // The interface is listed twice but may cost one table pointer of 8 bytes.
    derived.interfaces = {&iface, &iface};
    derived.variables = {Field(kTypeDouble)};
    // The size is worked out at the call and not remembered: the interface added since raises root
    // from 24 to 32.
    EXPECT_EQ(root.InstanceSize(true), 32);
    // Without the base this is 16 + 8 for the double + 8 for the interface = 32.
    EXPECT_EQ(derived.InstanceSize(false), 32);
    // With the base it starts from root's 32 and adds the double and the interface pointer, 32 + 8
    // + 8 = 48.
    EXPECT_EQ(derived.InstanceSize(true), 48);
}

TEST(Nodes, Inherits) {
    ClassDef base, derived, iface, other;
    derived.baseClass = &base;
    base.interfaces = {&iface};
    // The possible ancestor comes first and the class asked about second; a class counts as
    // inheriting itself.
    EXPECT_TRUE(ClassDef::Inherits(&derived, &derived));
    EXPECT_TRUE(ClassDef::Inherits(&base, &derived));
    // The interface is found through the base: derived leads to base, which lists iface.
    EXPECT_TRUE(ClassDef::Inherits(&iface, &derived));
    EXPECT_FALSE(ClassDef::Inherits(&derived, &base));
    EXPECT_FALSE(ClassDef::Inherits(&other, &derived));
    // A null class inherits nothing and must not be followed.
    EXPECT_FALSE(ClassDef::Inherits(&base, nullptr));
}

TEST(Nodes, ATemplateExtensionPassesItsCheck) {
    CompileContext context;
    ExtensionDef extension;
    extension.typeParams = {"T"};
    extension.functions.push_back(new FunctionDef(SourceSpan(0, 1)));
    EXPECT_TRUE(extension.Check(context));
    extension.typeParams.clear();
    // The second check runs on an object already checked once, now without type parameters, and
    // has to pass as well.
    EXPECT_TRUE(extension.Check(context));
}

TEST(SymbolMap, ChainsKeepInsertionOrderAndBucketsByLowBits) {
    SymbolMap<int> map;
    map.FindOrInsert(5) = 50;
    // 133 is 128 + 5, so its low seven bits are 5 and it shares a chain with key 5.
    map.FindOrInsert(133) = 1330;
    // Finding a present key returns the stored value and doesn't reset it, which is why the count
    // stays at 2.
    int& again = map.FindOrInsert(5);
    EXPECT_EQ(again, 50);
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(SymbolMap<int>::Bucket(133), 5u);
    // Keys are signed; -1 has its low seven bits set and gives 127, where a remainder would give a
    // negative index.
    EXPECT_EQ(SymbolMap<int>::Bucket(-1), 127u);
    std::vector<int16_t> keys;
    map.ForEach([&](int16_t key, int) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<int16_t>{5, 133}));
    // Key 5 heads the chain, so removing it must leave 133 linked behind it.
    EXPECT_TRUE(map.Remove(5));
    EXPECT_EQ(map.Find(5), nullptr);
    ASSERT_NE(map.Find(133), nullptr);
    EXPECT_EQ(*map.Find(133), 1330);
    EXPECT_EQ(map.Count(), 1u);
}

TEST(CompileResult, OwnsAndMovesItsDeclarations) {
    CompileResult first;
    first.classes.push_back(new ClassDef);
    first.enums.push_back(new EnumDef);
    first.extensions.push_back(new ExtensionDef);
    first.block = new BlockNode;
    CompileResult second(std::move(first));
    // The source must be left empty, since its destructor still runs and would delete the same
    // declarations a second time.
    EXPECT_TRUE(first.classes.empty());
    EXPECT_EQ(first.block, nullptr);
    CompileResult third;
    third.classes.push_back(new ClassDef);
    // The target already owns a class: the move has to delete that one and take over the other,
    // hence a count of 1 and not 2.
    third = std::move(second);
    EXPECT_EQ(third.classes.size(), 1u);
    EXPECT_NE(third.block, nullptr);
}

TEST(DeclarationTables, AreProcessWideAndStartEmpty) {
    EXPECT_EQ(&TypeNameTable(), &TypeNameTable());
    // Emptiness is probed with one key, so this holds while no other test in the process enters
    // 12345.
    EXPECT_EQ(GameClassTable().Find(12345), nullptr);
    EXPECT_EQ(ArrayClass().tag, kTagClassDef);
}
