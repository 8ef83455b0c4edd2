// The checks of function bodies on parsed scripts: names, member access,
// calls, properties, extensions, expressions and statements. Each case
// compares the whole message list, every message with the source text its
// tokens cover; the tree tests look at what the checks leave behind and at
// a second check of the same nodes, which must neither change nor add
// anything.

#include "CheckedScriptSupport.h"
#include "OrlinCheck.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

namespace {

// Null for a function without a body and for an index past its last statement. The body is cast
// without looking at its tag, so this is meant for functions whose body is a block, not for one
// that was replaced by another kind of node.
INode* Statement(const FunctionDef& function, size_t at) {
    auto* block = static_cast<BlockNode*>(function.body);
    return block != nullptr && at < block->statements.size() ? block->statements[at] : nullptr;
}

// The initial value of the local declared by statement at.
INode* InitOf(const FunctionDef& function, size_t at) {
    // A statement of another kind gives null, and so does a declaration without an initial value.
    // The tests count statements from 0 in the order of the script, so adding a statement to a
    // script shifts the indexes used below it.
    INode* statement = Statement(function, at);
    if (statement == nullptr || statement->tag != kTagVarDefNode) return nullptr;
    return static_cast<VarDefNode*>(statement)->init;
}

// Checks a function of the unit once more, as its class check did; the
// messages it adds.
std::vector<std::string> CheckAgain(OrlinCheckedUnit& checked, const char* className, const char* methodName) {
    ClassDef* owner = checked.Class(className);
    FunctionDef* method = owner != nullptr ? Method(*owner, methodName) : nullptr;
    // The text stands in for a message, so a misspelt class or method name makes the callers' test
    // for an empty list fail instead of passing without having checked anything.
    if (method == nullptr) return {"no such method"};
    CompileContext& context = *checked.context;
    // The context still holds the messages of the first check. With 2 of them there and 3 after
    // the second check, just the one at index 2 is returned.
    const size_t before = context.errors.size();
    // The owner is on the class stack for the length of this one check. Push and pop have to stay
    // paired, because the context belongs to the checked unit and a later check on it would
    // otherwise start inside the wrong class.
    context.classStack.push_back(owner);
    method->isChecking = 0;
    method->Check(context);
    context.classStack.pop_back();
    std::vector<std::string> added;
    for (size_t i = before; i < context.errors.size(); ++i) added.push_back(context.errors[i].message);
    return added;
}

// One script with its exact expected messages. An empty messages string means that the script must
// pass without any. A message's own text can contain line breaks, as the constructor candidates
// do, so one message may take several lines here.
struct MessageCase {
    const char* name;
    const char* source;
    const char* messages; // "text @ covered source" lines
};

// GoogleTest finds this by the argument's namespace, so it must stay beside MessageCase. Without
// it, a failing case would be shown as the raw bytes of its three pointers.
void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state of its own; the tables below are each instantiated on it, so a new case needs
// only a new row in the fitting table.
class BodyMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(BodyMessages, AreReportedAtTheirTokens) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(Listed(CheckOrlinText(c.source)), c.messages);
}

// The shadowing cases pass because the types fit just one reading: GetTime() returns a float, so
// the engine function was taken and not the enum. The assignment cases differ only in how n is
// declared: a by-value parameter is refused as a target, a ref parameter or a local is accepted.
// In the last case d is just as unknown as b, but the block ends at its first failing statement
// and b alone is reported.
const MessageCase kNameCases[] = {
    {"ParameterShadowsAClass", "class Item { }\nclass Use { int F(int Item) { return Item; } }", ""},
    {"UnitClassShadowsAnEngineClass",
     "class Enumerable { int n; }\nclass Use { int F() { Enumerable e = new Enumerable(); return e.n; } }", ""},
    {"EngineGlobalBeforeAnEnum", "enum GetTime { A }\nclass Use { float F() { return GetTime(); } }", ""},
    {"FieldBeforeAStaticOfTheEnclosingClass",
     "class Use { int n; static string n2; int F() { return n; } }", ""},
    {"ByValueParameterAssigned", "class Use { void F(int n) { n = 3; } }",
     "arg cannot be converted to ref @ n\n"},
    {"RefParameterAssigned", "class Use { void F(ref int n) { n = 3; } }", ""},
    {"LocalAssigned", "class Use { void F() { int n = 1; n = 3; } }", ""},
    {"ClassNameAssigned", "class Use { void F() { Use = null; } }", "class cannot be converted to ref @ Use\n"},
    {"UnknownName", "class Use { void F() { Nope(); } }", "Can't resolve Nope @ Nope\n"},
    {"UnknownNameStopsTheBlock", "class Use { void F() { int a = b; int c = d; } }", "Can't resolve b @ b\n"},
};
// The case name becomes the end of the test's name, as in
// Names/BodyMessages.AreReportedAtTheirTokens/UnknownName. GoogleTest therefore needs it to be
// unique within its table and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Names, BodyMessages, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Indexed writes fail with two different messages: a class with neither function "has no indexer
// to assign through", while one that has Index but lacks Newindex is told which function it
// misses. A map literal needs Newindex too, and its message names the instance, Map<int,int>, not
// the generic class. Writing a field of a struct parameter is reported at the parameter p and not
// at p.x, as it is p that cannot become a ref.
const MessageCase kMemberCases[] = {
    {"EnumEntry", "enum Color { Red, Green }\nclass Use { Color F() { return Color.Red; } }", ""},
    {"MissingEnumEntry", "enum Color { Red }\nclass Use { void F() { Color c = Color.Blue; } }",
     "Class<Color> has no field Blue @ Color.Blue\n"},
    {"MissingMember", "class Box { }\nclass Use { void F(Box b) { b.Open(); } }", "Box has no field Open @ b.Open\n"},
    {"ArrayLenAndIndex", "class Use { int F(int[] a) { int[] part = a[0...1]; return a[0] + a.Len + part.Len; } }", ""},
    {"StaticThroughObject", "class Box { static int count; }\nclass Use { int F(Box b) { return b.count; } }",
     "var is static, cannot be accessed with object @ b.count\n"},
    {"InstanceThroughClass", "class Box { int count; }\nclass Use { int F() { return Box.count; } }",
     "var cannot be accessed without an object @ Box.count\n"},
    {"StructParameterFieldWritten", "struct Point { int x; }\nclass Use { void F(Point p) { p.x = 1; } }",
     "arg cannot be converted to ref @ p\n"},
    {"StructLocalFieldWritten", "struct Point { int x; }\nclass Use { void F() { Point p; p.x = 1; } }", ""},
    {"MethodAsFuncValue", "class Use { int Twice(int a) { return a + a; } void F() { Func<int, int> f = Twice; } }",
     ""},
    {"IndexedWriteWithoutIndexer", "class Bare { }\nclass Use { void F(Bare b) { b[1] = 2; } }",
     "Bare has no indexer to assign through @ b[1]\n"},
    {"IndexedWriteWithoutNewindex",
     "class Half { int Index(int i) { return i; } }\nclass Use { void F(Half h) { h[1] = 2; } }",
     "type Half has no Newindex function @ h[1]\n"},
    {"IndexedReadWithoutIndex", "class Bare { }\nclass Use { int F(Bare b) { return b[1]; } }",
     "type Bare has no Index function @ b[1]\n"},
    {"MapLiteralOfAClassWithoutNewindex",
     "class Map<K, V> { }\nclass Use { void F() { Map<int, int> m = [1: 2]; } }",
     "type Map<int,int> has no Newindex function @ [1: 2]\n"},
};
INSTANTIATE_TEST_SUITE_P(Members, BodyMessages, testing::ValuesIn(kMemberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pick(d) has no overload for Derived itself: int does not fit and Base does by widening, so the
// call passes. Pick alone as a statement offers neither arguments nor an expected type to choose
// by. In a candidate such as MemFuncPtr<Base,int,Base> the receiver comes first, then the
// parameters, and the result comes last.
const MessageCase kCallCases[] = {
    {"StructConstruction", "struct Point { int x; int y; }\nclass Use { void F() { Point p = Point(1, 2); } }", ""},
    {"ClassCalledLikeAFunction", "class Thing { }\nclass Use { void F() { Thing t = Thing(1); } }",
     "refcount type must be instantiated with new @ Thing(1)\n"},
    {"WideningPicksTheBaseOverload",
     "class Base { }\nclass Derived : Base { }\n"
     "class Use { void Pick(int a) { } void Pick(Base b) { } void F(Derived d) { Pick(d); } }",
     ""},
    {"OverloadSetWithoutExpectedType",
     "class Use { void Pick(int a) { } void Pick(string b) { } void F() { Pick; } }",
     "could not decide overloaded function @ Pick\n"},
    {"TooFewArguments", "class Use { int M(int a) { return a; } void F(Use u) { u.M(); } }",
     "parameter count mismatch, expected 2, got 0 @ u.M()\n"},
    // The receiver counts among the parameters; it joins the arguments only
    // when the counts fit.
    {"NoDefaultArguments", "class Use { void M(int a, int b) { } void F() { M(1); } }",
     "parameter count mismatch, expected 3, got 1 @ M(1)\n"},
    {"ArgumentOfTheWrongType", "class Use { void M(int a) { } void F() { M(\"x\"); } }",
     "unexpected type string, expected int @ \"x\"\n"},
    {"SuspendingEngineCall", "class Use { void F() { Delay(1); NextFrame(); } }", ""},
    {"NoFittingConstructor", "class Base { Base(int a) { } }\nclass Use { void F() { Base b = new Base(\"x\"); } }",
     "no overloaded constructor found\ngot string\ncandidates are:\nMemFuncPtr<Base,int,Base> @ new Base(\"x\")\n"},
};
INSTANTIATE_TEST_SUITE_P(Calls, BodyMessages, testing::ValuesIn(kCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

const MessageCase kExpressionCases[] = {
    {"EmptyArrayTyped", "class Use { void F() { int[] a = []; } }", ""},
    {"EmptyArrayUntyped", "class Use { void F() { var a = []; } }", "can't infer type of empty array @ []\n"},
    {"EmptyMapTyped", "class Map<K, V> { }\nclass Use { void F() { Map<string, int> m = [:]; } }", ""},
    {"EmptyMapUntyped", "class Use { void F() { var m = [:]; } }", "can't infer type of empty map @ [:]\n"},
    {"EmptyMapForAnotherClass", "class Box { }\nclass Use { void F() { Box m = [:]; } }",
     "can't infer type of empty map @ [:]\n"},
    {"IntTestedAgainstAClass", "class Box { }\nclass Use { bool F(int n) { return n is Box; } }",
     "cannot check unrelated types @ n is Box\n"},
    {"ObjectTestedAgainstInt", "class Use { bool F(object o) { return o is int; } }", ""},
    {"TextCastToANumber", "class Use { int F(string s) { return s as int; } }", "types cannot be coerced @ s as int\n"},
    {"NumberCastToBool", "class Use { bool F(int n) { return n as bool; } }", "types cannot be coerced @ n as bool\n"},
    {"NumbersAndTextsCast", "class Use { string F(int n, long l) { double d = n as double; int i = l as int; return d as string; } }",
     ""},
    {"CoalescingAnInt", "class Use { int F(int n) { return n ?? 3; } }", "unexpected type object, expected int @ 3\n"},
    {"TernaryBranchesDiffer", "class Use { int F(bool b) { return b ? 1 : \"x\"; } }",
     "unexpected type string, expected int @ \"x\"\n"},
    {"VoidInitialValue", "class Use { void G() { } void F() { var v = G(); } }",
     "type can't be infered @ var v = G()\n"},
    {"ReadOnlyPropertyWritten", "class Use { int Fixed { get; } void F() { Fixed = 2; } }",
     "field is readonly @ Fixed\n"},
    {"NamedInitialiserOfAProperty", "class Box { int Size { get; set; } }\nclass Use { void F() { Box b = new Box { Size = 1 }; } }",
     "can't resolve name @ 1\n"},
    {"NamedInitialiserOfAVariable", "class Box { int size; }\nclass Use { void F() { Box b = new Box { size = 1 }; } }", ""},
    {"EnumValuesCompared", "enum Color { Red, Green }\nclass Use { bool F(Color c) { return c == Color.Red || c != Color.Green; } }",
     ""},
    {"EnumComparedWithAnotherEnum",
     "enum Color { Red }\nenum Size { Big }\nclass Use { bool F(Color c) { return c == Size.Big; } }",
     "unexpected type Size, expected Color @ Size.Big\n"},
    {"CharacterAppendedToAString", "class Use { void F(string s) { s += 'c'; s += \"d\"; } }", ""},
    {"ArrowLiteralOfAValueForNoResult", "class Use { static int G() { return 1; } void F() { Func<void> f = () => G(); } }", ""},
    {"ValueForWrittenAccessors", "class Use { int v; int P { get => v; set { v = newValue; } } = 3; }",
     "non auto-property cannot have a default value @ 3\n"},
};
INSTANTIATE_TEST_SUITE_P(Expressions, BodyMessages, testing::ValuesIn(kExpressionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A while condition may be an int, but a for condition must be a bool. The switch on a float gives
// two messages, since its labels are still checked after the value was refused. An if whose
// branches both return ends a function properly, whereas a loop that returns does not count, even
// with a condition of true. A is never a B, so the branch under that test is skipped and its
// unknown name is not reported.
const MessageCase kStatementCases[] = {
    {"LiteralStatement", "class Use { void F(int n) { n; int k = 1; } }", "statement is not executable @ n\n"},
    {"BlockStopsAtItsFirstFailure", "class Use { void F() { int a = 1; Nope(); Other(); } }", "Can't resolve Nope @ Nope\n"},
    {"AlwaysFalseTestSkipsTheBranch",
     "class A { }\nclass B { }\nclass Use { void F(A a) { if (a is B) { Nope(); } else { int k = 1; } } }", ""},
    {"WhileOfInt", "class Use { void F(int n) { while (n) { break; } } }", ""},
    {"ForOfInt", "class Use { void F(int n) { for (; n; ) { } } }", "unexpected type int, expected bool @ n\n"},
    {"ForVariableGoneAfterTheLoop", "class Use { void F() { for (int i = 0; i < 3; i++) { } int j = i; } }",
     "Can't resolve i @ i\n"},
    {"ForeachVariableGoneAfterTheLoop", "class Use { void F(int[] a) { for x in a { int y = x; } int z = x; } }",
     "Can't resolve x @ x\n"},
    {"ForeachOverRangeAndIndexer",
     "class Bag { int Len() { return 1; } string Index(int i) { return \"\"; } }\n"
     "class Use { void F(Bag b) { for r in 0...3 { int w = r; } for s in b { string t = s; } } }",
     ""},
    {"ForeachOverAnInt", "class Use { void F(int n) { for x in n { } } }", "can't enumerate @ n\n"},
    {"ForeachWithoutLen", "class Bare { }\nclass Use { void F(Bare b) { for x in b { } } }",
     "can't enumerate: no Len or no IndexInt member @ b\n"},
    {"SwitchOnFloat", "class Use { void F(float f) { switch f { case 1: break; } } }",
     "can't switch on type float @ f\nunexpected type int, expected float @ 1\n"},
    {"CalculatedCaseLabel", "enum Color { Red }\nclass Use { void F(int n, Color c) { switch c { case Color.Red: break; } "
                            "switch n { case 1: break; case 'c': break; } } }",
     ""},
    {"BothBranchesReturn", "class Use { int F(bool b) { if (b) { return 1; } else { return 2; } } }", ""},
    {"ReturningLoop", "class Use { int F() { while (true) { return 1; } } }", "must return something @ "
                                                                                  "int F() { while (true) { return 1; } }\n"},
    {"CoroutineWithoutReturn", "class Coroutine<T> { }\nclass Use { Coroutine<int> F() { } }", ""},
};
INSTANTIATE_TEST_SUITE_P(Statements, BodyMessages, testing::ValuesIn(kStatementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second base call is refused at its argument "x", yet its constructor is still looked up, which
// gives the second message. An implicit base call has no arguments, so "got " is followed by
// nothing and the space before the line break belongs to the expected text. The field entry p(1,
// 2) lists both argument types but is reported at the first argument alone.
const MessageCase kFunctionCases[] = {
    {"TwoBaseConstructorCalls",
     "class Base { Base(int a) { } }\nclass Mid : Base { Mid() : Base(1), Base(\"x\") { } }",
     "already has a superconstructor @ \"x\"\nno overloaded constructor found\ngot string\ncandidates are:\n"
     "MemFuncPtr<Base,int,Base> @ Mid() : Base(1), Base(\"x\") { }\n"},
    {"ImplicitBaseConstructionChecked", "class Base { Base(int a) { } }\nclass Mid : Base { Mid() { } }",
     "no overloaded constructor found\ngot \ncandidates are:\nMemFuncPtr<Base,int,Base> @ Mid() { }\n"},
    {"NoImplicitCallForEnumerable", "class Items : Enumerable { Items() { } }", ""},
    {"EntryNamesNothing", "class Base { }\nclass Mid : Base { Mid() : nothing(1) { } }",
     "can't resolve nothing @ Mid() : nothing(1) { }\n"},
    {"FieldEntryWithTwoArguments", "class Pair { Pair(int a) { } }\nclass Mid { Pair p; Mid() : p(1, 2) { } }",
     "no overloaded constructor found\ngot int, int\ncandidates are:\nMemFuncPtr<Pair,int,Pair> @ 1\n"},
};
INSTANTIATE_TEST_SUITE_P(Functions, BodyMessages, testing::ValuesIn(kFunctionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(BodyTrees, NameBecomesAMemberAccess) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { int n; static int total; void F() { n = 1; total = 2; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    // Both targets stay name nodes as written and carry their resolved form in rewrite: n stands
    // for this.n and total for Use.total. The casts here and in the tests below check nothing, so
    // they depend on the script's statements keeping their kind and order.
    auto* first = static_cast<AssignNode*>(Statement(*f, 0));
    auto* second = static_cast<AssignNode*>(Statement(*f, 1));
    auto* field = static_cast<VarNode*>(first->target);
    auto* shared = static_cast<VarNode*>(second->target);
    ASSERT_TRUE(field->rewrite && shared->rewrite);
    EXPECT_EQ(static_cast<VarNode*>(field->rewrite->object)->name, kSymThis);
    EXPECT_EQ(static_cast<VarNode*>(shared->rewrite->object)->name, InternSymbol("Use"));
    IndexNode* rewrite = field->rewrite;
    EXPECT_TRUE(CheckAgain(checked, "Use", "F").empty());
    // Compared by address: an equal but newly made node would mean that the second check had
    // resolved the name again.
    EXPECT_EQ(field->rewrite, rewrite);
}

TEST(BodyTrees, MemberAccessResults) {
    OrlinCheckedUnit checked = CheckOrlinUnit("enum Color { Red, Green }\n"
                                              "class Use { int Twice(int a) { return a; }\n"
                                              "  T Make<T>() { return default(T); }\n"
                                              "  void F(int[] a) { Color c = Color.Green; int e = a[0]; int[] s = a[0...1];\n"
                                              "    Func<int, int> f = Twice; object o = Make(); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* use = checked.Class("Use");
    FunctionDef* f = Method(*use, "F");
    // The locals are read by statement index: c is 0, e is 1, s is 2, f is 3 and o is 4.
    auto* entry = static_cast<IndexNode*>(InitOf(*f, 0));
    EXPECT_EQ(entry->resultType.kind, kTypeEnum);
    // The access to an enum entry keeps the enum as its result type, but its member is replaced by
    // the entry's number. Counting starts at 0, so Green, the second entry, is 1.
    ASSERT_EQ(entry->member->tag, kTagIntNode);
    EXPECT_EQ(static_cast<IntNode*>(entry->member)->value, 1);
    EXPECT_EQ(InitOf(*f, 1)->GetType()->kind, kTypeInt);
    EXPECT_EQ(InitOf(*f, 2)->GetType()->kind, kTypeArray);
    // A method used as a value is rewritten to a member access that carries a function of its own.
    // That function has one generated parameter for the one int that Twice takes; the receiver is
    // not among its parameters.
    auto* value = static_cast<IndexNode*>(static_cast<VarNode*>(InitOf(*f, 3))->rewrite);
    ASSERT_TRUE(value != nullptr && value->function != nullptr);
    ASSERT_EQ(value->function->params.size(), 1u);
    EXPECT_STREQ(SymbolName(value->function->params[0]->name), "_arg1");
    // The closure's inner literal took the body over.
    ASSERT_NE(value->function->innerLiteral, nullptr);
    EXPECT_EQ(value->function->innerLiteral->body->tag, kTagReturnNode);
    // Make() has no arguments to infer T from, so T comes from the declared type of o. The
    // instance's name lists the type argument, then the receiver Use and the result object.
    EXPECT_NE(Method(*use, "Make<object>(Use,object)"), nullptr);
}

TEST(BodyTrees, OverloadChosenByWidening) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Base { }\nclass Derived : Base { }\n"
                                              "class Use { void Pick(int a) { } void Pick(Base b) { }\n"
                                              "  void F(Derived d) { Pick(d); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    auto* call = static_cast<FunctionCallNode*>(Statement(*f, 0));
    auto* callee = static_cast<IndexNode*>(call->callee);
    // The member first stood for both Pick functions; after the check it is the chosen function
    // itself. Its last parameter is looked at because the receiver comes first in the list.
    ASSERT_EQ(callee->member->tag, kTagFunctionDef);
    EXPECT_EQ(static_cast<FunctionDef*>(callee->member)->params.back()->type.name, InternSymbol("Base"));
}

TEST(BodyTrees, SuspendingCallGetsOneHiddenArgumentAndMakesACoroutine) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void F() { Delay(1); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    // The body as checked survives the coroutine rewrite as its copy.
    ASSERT_NE(f->originalBody, nullptr);
    // The call is taken from originalBody and not through Statement, which would read the
    // rewritten body.
    auto* call = static_cast<FunctionCallNode*>(static_cast<BlockNode*>(f->originalBody)->statements[0]);
    // The hidden argument goes in front: the written 1 moves from index 0 to index 1, and a null
    // literal takes its place.
    ASSERT_EQ(call->args.size(), 2u);
    EXPECT_EQ(call->args[0]->tag, kTagNullNode);
    EXPECT_EQ(f->isCoroutine, 1);
    EXPECT_TRUE(CheckAgain(checked, "Use", "F").empty());
}

TEST(BodyTrees, ExpressionResults) {
    OrlinCheckedUnit checked = CheckOrlinUnit(
        "struct Point { int x; }\nclass Base { }\nclass A : Base { }\nclass B : Base { }\n"
        "class Score { string ToString() { return \"\"; } }\n"
        "class Use { void F(A a, B b, Score sc, string name) {\n"
        "  Base[] all = [a, b]; int z = default(int); Base n = default(Base); Point p = default(Point);\n"
        "  string s = \"${sc}-${name}\"; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    auto* all = static_cast<ArrayConstructor*>(InitOf(*f, 0));
    // A and B have only Base in common, and the declared Base[] makes it the element type.
    EXPECT_EQ(all->elementType.name, InternSymbol("Base"));
    auto* zero = static_cast<DefaultNode*>(InitOf(*f, 1));
    // The value node made for default(T) depends on the type: a number for int, null for a class,
    // and a new expression for a struct, which has no null.
    ASSERT_NE(zero->defaultValue, nullptr);
    EXPECT_EQ(zero->defaultValue->tag, kTagIntNode);
    EXPECT_EQ(static_cast<DefaultNode*>(InitOf(*f, 2))->defaultValue->tag, kTagNullNode);
    EXPECT_EQ(static_cast<DefaultNode*>(InitOf(*f, 3))->defaultValue->tag, kTagNewNode);
    auto* text = static_cast<StringNode*>(InitOf(*f, 4));
    // "${sc}-${name}" splits into three parts: sc, the text "-" and name. Only sc is an object, so
    // it alone is wrapped in a call that turns it into text, which gives true, false, false.
    ASSERT_EQ(text->wrapped.size(), 3u);
    EXPECT_EQ(text->wrapped, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(text->parts[0]->tag, kTagFunctionCallNode);
    // Checked again: the value node of a default is made anew (the old one
    // freed once, as AddressSanitizer sees), a wrapped part stays wrapped once.
    EXPECT_TRUE(CheckAgain(checked, "Use", "F").empty());
    EXPECT_EQ(zero->defaultValue->tag, kTagIntNode);
    EXPECT_EQ(text->wrapped, (std::vector<bool>{true, false, false}));
    auto* wrapped = static_cast<FunctionCallNode*>(text->parts[0]);
    // The call's object is still the plain name sc. Had the second check wrapped the part again, a
    // call would stand here instead.
    EXPECT_EQ(static_cast<IndexNode*>(wrapped->callee)->object->tag, kTagVarNode);
}

TEST(BodyTrees, AssignmentTargets) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { int P { get; set; } void F(int[] a) { P = 1; a[0] = 2; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    auto* property = static_cast<VarNode*>(static_cast<AssignNode*>(Statement(*f, 0))->target);
    auto* element = static_cast<IndexNode*>(static_cast<AssignNode*>(Statement(*f, 1))->target);
    // Writing a property goes through its setter, so neither the name nor its rewrite is asked for
    // a ref. An array element is written in place and needs one.
    EXPECT_EQ(property->wantsRef, 0);
    ASSERT_NE(property->rewrite, nullptr);
    EXPECT_EQ(property->rewrite->wantsRef, 0);
    EXPECT_EQ(element->wantsRef, 1);
}

TEST(BodyTrees, NamedInitialisersAreWrappedOnce) {
    OrlinCheckedUnit checked =
        CheckOrlinUnit("class Box { int size; }\nclass Use { void F() { Box b = new Box { size = 1 }; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    auto* made = static_cast<NewNode*>(InitOf(*f, 0));
    ASSERT_EQ(made->initializers.size(), 1u);
    // The check replaces the written value 1 by an assignment of it to the field, and this
    // assignment is what the initializer now holds.
    INode* assign = made->initializers[0].value;
    ASSERT_EQ(assign->tag, kTagAssignNode);
    EXPECT_TRUE(CheckAgain(checked, "Use", "F").empty());
    EXPECT_EQ(made->initializers[0].value, assign);
    // The value inside is still the number. A second wrapping would show as an assignment within
    // the assignment.
    EXPECT_EQ(static_cast<AssignNode*>(assign)->value->tag, kTagIntNode);
}

TEST(BodyTrees, ForeachVariableHidesAParameterOnlyInsideTheLoop) {
    OrlinCheckedUnit checked =
        CheckOrlinUnit("class Use { void F(string x, int[] a) { for x in a { int y = x; } string z = x; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    auto* loop = static_cast<ForeachNode*>(Statement(*f, 0));
    auto* inner = static_cast<VarDefNode*>(static_cast<BlockNode*>(loop->body)->statements[0]);
    // The types tell the two variables called x apart: the loop's is an int from the array, the
    // parameter's is a string. After the loop the name means the parameter again.
    EXPECT_EQ(inner->init->GetType()->kind, kTypeInt);
    EXPECT_EQ(static_cast<VarNode*>(inner->init)->slotOwner, loop);
    EXPECT_EQ(InitOf(*f, 1)->GetType()->kind, kTypeString);
}

TEST(BodyTrees, YieldInALiteralMarksTheEnclosingFunction) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void F() { Func<int> g = { yield return 1; }; } }");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    ASSERT_NE(f, nullptr);
    auto* literal = static_cast<FunctionNode*>(InitOf(*f, 0));
    ASSERT_NE(literal, nullptr);
    ASSERT_EQ(literal->tag, kTagFunctionNode);
    // Literals are checked by their own check; a yield in one marks the
    // named function when it is checked inside it.
    CompileContext& context = *checked.context;
    // The literal goes on the stack above the function, as it would when met inside the function's
    // body, so that the yield can find the enclosing function below it.
    context.controlStack.push_back(f);
    context.controlStack.push_back(literal);
    // The flag is cleared first, so that a 1 at the end can only come from the check made here.
    f->isCoroutine = 0;
    // The closure the class check built holds the body in its inner literal.
    INode* body = literal->body != nullptr ? literal->body : literal->innerLiteral->body;
    ASSERT_NE(body, nullptr);
    body->Check(context);
    // The context lives on in the checked unit, so the two nodes pushed above must not stay on its
    // stack.
    context.controlStack.clear();
    EXPECT_EQ(f->isCoroutine, 1);
}

TEST(BodyTrees, AutoProperties) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { int Auto { get; set; } = 4; int Fixed { get; }\n"
                                              "  static int Shared { get; set; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* use = checked.Class("Use");
    FieldDef* automatic = use->fields[0];
    FieldDef* fixed = use->fields[1];
    FieldDef* shared = use->fields[2];
    // The initial value 4 has moved from the property to its generated backing variable, so the
    // property must no longer hold it.
    EXPECT_EQ(automatic->init, nullptr);
    const VariableDef* backing = nullptr;
    // The variable's name goes on after this prefix, so it is matched by its start; rfind with
    // position 0 looks nowhere else in the name.
    for (const VariableDef* variable : use->variables)
        if (std::string(SymbolName(variable->name)).rfind("_backing_Auto_", 0) == 0) backing = variable;
    ASSERT_NE(backing, nullptr);
    ASSERT_NE(backing->init, nullptr);
    EXPECT_EQ(backing->init->tag, kTagIntNode);
    EXPECT_EQ(backing->isGenerated, 1);
    ASSERT_TRUE(automatic->getter && automatic->setter);
    EXPECT_STREQ(SymbolName(automatic->getter->name), "Auto_get");
    EXPECT_STREQ(SymbolName(automatic->setter->name), "Auto_set");
    EXPECT_NE(fixed->getter, nullptr);
    // A property declared with get alone gets no setter.
    EXPECT_EQ(fixed->setter, nullptr);
    ASSERT_TRUE(shared->getter && shared->setter);
    // Accessors of a static property have no receiver: the getter takes nothing and the setter
    // just the new value. The setter of Auto takes two parameters, this and then the value.
    EXPECT_TRUE(shared->getter->params.empty());
    ASSERT_EQ(shared->setter->params.size(), 1u);
    EXPECT_EQ(shared->setter->params[0]->name, kSymNewValue);
    ASSERT_EQ(automatic->setter->params.size(), 2u);
    EXPECT_EQ(automatic->setter->params[0]->name, kSymThis);
}

TEST(BodyTrees, ArrayExtensionReachesEveryArrayClass) {
    OrlinCheckedUnit checked = CheckOrlinUnit("extension Array { int Count() { return 1; } }\n"
                                              "class Use { int F(int[] a, string[] s) { return a.Count() + s.Count(); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    // The method is attached to the one class that int[] and string[] share. That class outlives
    // the unit, so an extension left on it would be visible to scripts checked later in the same
    // process.
    ASSERT_NE(ArrayClass().FindMethod(InternSymbol("Count"), nullptr), nullptr);
    checked.unit.Clear();
    // The unit's extension is gone with the unit.
    EXPECT_EQ(ArrayClass().FindMethod(InternSymbol("Count"), nullptr), nullptr);
}

TEST(BodyTrees, DetachingAnExtensionBringsTheReplacedMethodBack) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class A { int Fn(int a) { return a; } }\nclass B : A { }\n"
                                              "extension B { int Fn(int a) { return 2; } }\n"
                                              "class Use { int F(B b) { return b.Fn(1); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* a = checked.Class("A");
    ClassDef* b = checked.Class("B");
    const int16_t fn = InternSymbol("Fn");
    ExtensionDef* extension = checked.unit.extensions[0];
    // B inherits Fn from A, and the extension's function takes its place in B's lookup. Detaching
    // has to bring back A's function rather than leave B without one.
    INode* attached = b->FindMethod(fn, nullptr);
    ASSERT_EQ(attached, extension->functions[0]);
    extension->DetachMembers(*checked.context);
    EXPECT_EQ(b->FindMethod(fn, nullptr), Method(*a, "Fn"));
    EXPECT_TRUE(b->extensionMethods.empty());
    // Attaching and detaching once more shows that the replaced method is remembered anew on each
    // attach, not just on the first.
    extension->AttachMembers(*checked.context);
    EXPECT_EQ(b->FindMethod(fn, nullptr), attached);
    extension->DetachMembers(*checked.context);
    EXPECT_EQ(b->FindMethod(fn, nullptr), Method(*a, "Fn"));
}

TEST(BodyTrees, DetachingAnOverloadLeavesTheOtherFunction) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class A { int Fn(int a) { return a; } }\n"
                                              "extension A { int Fn(string a) { return 2; } int Other() { return 3; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* a = checked.Class("A");
    // Fn(int) of the class and Fn(string) of the extension form an overload set. When the
    // extension is detached, one function is left, so the lookup gives that function directly and
    // the set itself is gone. Other exists only in the extension, so its name then finds nothing.
    ASSERT_EQ(a->FindMethod(InternSymbol("Fn"), nullptr)->tag, kTagOverloadNode);
    checked.unit.extensions[0]->DetachMembers(*checked.context);
    EXPECT_EQ(a->FindMethod(InternSymbol("Fn"), nullptr), Method(*a, "Fn"));
    EXPECT_EQ(a->FindMethod(InternSymbol("Other"), nullptr), nullptr);
    EXPECT_TRUE(a->overloadSets.empty());
}

// The message covers the whole method, from virtual to its closing brace.
TEST(BodyTrees, ExtensionCannotBeVirtual) {
    EXPECT_EQ(Listed(CheckOrlinText("class A { }\nextension A { virtual int Fn() { return 1; } }")),
              "extension can't be virtual or override @ virtual int Fn() { return 1; }\n");
}

TEST(BodyTrees, FieldEntryWithoutValue) {
    // The source cannot write an entry without arguments; other producers
    // of trees can.
    OrlinCheckedUnit checked = CheckOrlinUnit("class Mid { int w; Mid() { } }");
    ClassDef* mid = checked.Class("Mid");
    FunctionDef* constructor = mid->constructors->functions[0];
    // The entry is added to the checked constructor by hand: it names the field w and has an empty
    // argument list.
    constructor->subconstructors.push_back(SuperCall{InternSymbol("w"), {}});
    CompileContext& context = *checked.context;
    context.classStack.push_back(mid);
    constructor->isChecking = 0;
    constructor->Check(context);
    context.classStack.pop_back();
    // This must stop the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(context.errors.empty());
    EXPECT_EQ(context.errors.back().message, "initializer of w needs a value");
}

TEST(BodyTrees, GenericAndNativeFunctionsPassAtOnce) {
    // Same is generic and no call makes an instance of it, so the unknown name in its body is not
    // reported.
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { T Same<T>(T a) { Nope(); return a; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    CompileContext context;
    // Find gives a pointer to the table's entry, hence the dereference to get the class. Its
    // native methods must pass even in a fresh context with no class on its stack.
    ClassDef* strings = *BuiltinClassTable().Find(kSymString);
    for (FunctionDef* native : strings->methods) EXPECT_TRUE(native->Check(context));
    EXPECT_TRUE(context.errors.empty());
}

TEST(BodyTrees, ActionPartCoroutineReturnsCoroutineVoid) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class CoroutineVoid { virtual bool Resume() { return false; } }\n"
                                              "class Parts { int __ap1() { Delay(1); } int Other() { return 1; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    ClassDef* parts = checked.Class("Parts");
    FunctionDef* part = Method(*parts, "__ap1");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->isCoroutine, 1);
    // Both methods are declared with int, but __ap1 waits and so becomes a coroutine. The result
    // is kept in two places, in returnType and as the last argument of the function's type, and
    // both must change together.
    EXPECT_EQ(part->returnType.name, kSymCoroutineVoid);
    ASSERT_FALSE(part->type.args.empty());
    EXPECT_EQ(part->type.args.back().name, kSymCoroutineVoid);
    EXPECT_EQ(Method(*parts, "Other")->returnType.kind, kTypeInt);
}
