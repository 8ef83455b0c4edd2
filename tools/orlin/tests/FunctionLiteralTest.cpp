// Function literals on parsed scripts: the closure classes they become
// (fields of the captured values, the constructor that stores them, "Call"
// and the inner literal it calls), the plain form where a function pointer
// is expected, shared classes of one method used as a value, and the
// messages of captures and parameters without a type.

#include "CheckedScriptSupport.h"
#include "OrlinCheck.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The literal that initialises the local declared by statement at of F.
FunctionNode* LiteralOf(const OrlinCheckedUnit& checked, size_t at) {
    ClassDef* use = checked.Class("Use");
    FunctionDef* f = use != nullptr ? Method(*use, "F") : nullptr;
    auto* block = f != nullptr ? static_cast<BlockNode*>(f->body) : nullptr;
    // Yields null instead of crashing when the class, the method or the statement is absent, so
    // the tests assert on the result before reading it.
    if (block == nullptr || at >= block->statements.size()) return nullptr;
    INode* statement = block->statements[at];
    // The nodes are told apart by tag alone, and static_cast checks nothing at run time, so each
    // cast here has to follow a test of the matching tag.
    if (statement->tag != kTagVarDefNode) return nullptr;
    INode* init = static_cast<VarDefNode*>(statement)->init;
    // A method named as a value, such as Twice in the sharing test, is not written as a literal.
    // Its FunctionNode is reached through the node the checker put in place of the name, or
    // through the function an index node carries.
    if (init != nullptr && init->tag == kTagVarNode && static_cast<VarNode*>(init)->rewrite != nullptr)
        init = static_cast<VarNode*>(init)->rewrite;
    if (init != nullptr && init->tag == kTagIndexNode) return static_cast<IndexNode*>(init)->function;
    return init != nullptr && init->tag == kTagFunctionNode ? static_cast<FunctionNode*>(init) : nullptr;
}

// Copies the names in declaration order, implicit parameters such as "this" included, so that one
// comparison covers count, order and spelling.
std::vector<std::string> Names(const std::vector<bpParam*>& params) {
    std::vector<std::string> names;
    for (const bpParam* param : params) names.emplace_back(SymbolName(param->name));
    return names;
}

// The view points at the symbol's own characters and copies nothing. A null class is answered
// without being read.
std::string_view ClassName(const ClassDef* closure) {
    return closure != nullptr ? SymbolName(closure->name) : "";
}

struct LiteralCase {
    const char* name;
    const char* source;
    // The whole expected listing, one "message @ source text" line per message, each ended by a
    // newline; a case that checks without complaint has none.
    const char* messages;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// LiteralCase; failures then show the case's name rather than the struct's raw bytes.
void PrintTo(const LiteralCase& c, std::ostream* out) {
    *out << c.name;
}

class LiteralMessages : public testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralMessages, AreReportedAtTheLiteral) {
    // The full listing is compared, so an additional message or a changed order fails too: the
    // untyped x => 1 must give its two messages in exactly this sequence.
    EXPECT_EQ(Listed(CheckOrlinText(GetParam().source)), GetParam().messages);
}

// A class member can't be captured by name: [v] is refused, while [k, p, this] passes and reads
// the member as this.v. When return types disagree, the message quotes the offending return
// statement, not the whole literal.
const LiteralCase kLiteralCases[] = {
    {"CaptureOfAClassMember", "class Use { int v; void F() { Func<int> w = [v] { return v; }; } }",
     "Could not resolve v for capturing @ [v] { return v; }\n"},
    {"CapturesOfLocalsParametersAndThis",
     "class Use { int v; void F(int p) { int k = 1; Func<int> w = [k, p, this] { return k + p + this.v; }; } }", ""},
    {"ParameterTypeFromTheExpectedFunc", "class Use { void F() { Func<int, int> g = x => x * 2; int r = g(3); } }", ""},
    {"TypedParameter", "class Use { void F() { Func<int, int> g = (int x) => x; } }", ""},
    {"ParameterWithoutContext", "class Use { void F() { var g = x => 1; } }",
     "Can't resolve type of param from context @ x => 1\n"
     "Can't resolve type of param @ x => 1\n"},
    {"ReturnTypesDisagree", "class Use { void F() { Func<int, int> g = x => { if (x > 0) { return 1; } return \"a\"; }; } }",
     "unexpected type string, expected int @ return \"a\";\n"},
};
// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Captures, LiteralMessages, testing::ValuesIn(kLiteralCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Closures, HoldTheCapturedValuesAndCallTheInnerLiteral) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { int v; void F() { int k = 3;\n"
                                              "  Func<int, int> f = [k, this] (int a) => a + k + v; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    // Statement 0 declares k, so the literal is the initial value of statement 1.
    FunctionNode* literal = LiteralOf(checked, 1);
    ASSERT_NE(literal, nullptr);
    // The code written in the literal now belongs to the inner literal checked below; the outer
    // node keeps only the type, the closure class and the expression that makes the object.
    EXPECT_EQ(literal->body, nullptr);
    EXPECT_EQ(literal->type.kind, kTypeFunc);
    // Func<int, int> lists the parameter types first and the result last.
    ASSERT_EQ(literal->type.args.size(), 2u);
    EXPECT_EQ(literal->type.args[0].kind, kTypeInt);
    EXPECT_EQ(literal->type.args[1].kind, kTypeInt);

    ClassDef* closure = literal->closureClass;
    ASSERT_NE(closure, nullptr);
    // "FunctionNode" is twelve characters long; what follows it in a generated name is left open
    // here.
    EXPECT_EQ(ClassName(closure).substr(0, 12), "FunctionNode");
    EXPECT_EQ(checked.Class(ClassName(closure)), closure);
    ASSERT_EQ(closure->variables.size(), 2u);
    EXPECT_STREQ(SymbolName(closure->variables[0]->name), "k");
    // The captured this is stored under another name because the constructor and "Call" already
    // have a "this" of their own, the closure object.
    EXPECT_STREQ(SymbolName(closure->variables[1]->name), "_this");
    EXPECT_EQ(closure->variables[1]->type->classDef, checked.Class("Use"));
    FunctionDef* call = Method(*closure, "Call");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->virtualKind, 1);
    EXPECT_EQ(call->returnType.kind, kTypeInt);
    EXPECT_EQ(Names(call->params), (std::vector<std::string>{"this", "a"}));
    FunctionDef* constructor = closure->constructors->functions.front();
    EXPECT_EQ(Names(constructor->params), (std::vector<std::string>{"this", "k", "_this"}));

    FunctionNode* inner = literal->innerLiteral;
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->isInnerLiteral, 1);
    EXPECT_NE(inner->body, nullptr);
    // The literal's own parameters come first and the captures follow in the order of the capture
    // list. The captured object is called "this" again here, which lets the body's plain v mean
    // the member of Use.
    EXPECT_EQ(Names(inner->params), (std::vector<std::string>{"a", "k", "this"}));
    EXPECT_EQ(inner->type.kind, kTypeFuncPtr);
    ASSERT_EQ(closure->functionLiterals.size(), 1u);
    EXPECT_EQ(closure->functionLiterals[0], inner);

    ASSERT_NE(literal->closureNew, nullptr);
    EXPECT_EQ(literal->closureNew->type.classDef, closure);
    // One argument per capture. The constructor's first parameter, the new object itself, is not
    // among them.
    ASSERT_EQ(literal->closureNew->args.size(), 2u);
    // This argument is evaluated in F, where "this" is the Use object; the constructor receives it
    // as _this.
    EXPECT_STREQ(SymbolName(static_cast<VarNode*>(literal->closureNew->args[1])->name), "this");
    // Counting starts at 0, so k and this are at 1 and 2 in the inner literal's (a, k, this), the
    // same places they have in the constructor's (this, k, _this).
    EXPECT_EQ(literal->captures[0]->captureIndex, 1);
    EXPECT_EQ(literal->captures[1]->captureIndex, 2);
}

TEST(Closures, ReturnNothingThroughAVoidCall) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { int v; void F() { Func<void> h = [this] { v = 1; }; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionNode* literal = LiteralOf(checked, 0);
    ASSERT_TRUE(literal != nullptr && literal->closureClass != nullptr);
    FunctionDef* call = Method(*literal->closureClass, "Call");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->returnType.kind, kTypeVoid);
    EXPECT_EQ(literal->returnType.kind, kTypeVoid);
    // Func<void> has no parameter types, so its only argument is the result.
    EXPECT_EQ(literal->type.args.back().kind, kTypeVoid);
}

TEST(Closures, TwoLiteralsGetTwoClassesAndOneMethodValueShares) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { int Twice(int a) { return a + a; }\n"
                                              "  void F() { Func<int, int> f = x => x; Func<int, int> g = x => x;\n"
                                              "    Func<int, int> m = Twice; Func<int, int> n = Twice; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionNode* f = LiteralOf(checked, 0);
    FunctionNode* g = LiteralOf(checked, 1);
    FunctionNode* m = LiteralOf(checked, 2);
    FunctionNode* n = LiteralOf(checked, 3);
    ASSERT_TRUE(f != nullptr && g != nullptr && m != nullptr && n != nullptr);
    ASSERT_NE(f->closureClass, nullptr);
    // f and g have the same text and type, yet neither the class nor its name may be shared: each
    // literal gets its own.
    EXPECT_NE(f->closureClass, g->closureClass);
    EXPECT_NE(ClassName(f->closureClass), ClassName(g->closureClass));
    ASSERT_NE(m->closureClass, nullptr);
    EXPECT_EQ(m->closureClass, n->closureClass);
    EXPECT_EQ(ClassName(m->closureClass), "FunctionNodeUse_Twice");
    // The method remembers the class made for it, which is how the second use of Twice finds the
    // one built for the first.
    EXPECT_EQ(Method(*checked.Class("Use"), "Twice")->methodValueClass, m->closureClass);
    EXPECT_EQ(n->innerLiteral, nullptr);
    EXPECT_EQ(n->body, nullptr);
    EXPECT_EQ(n->type.kind, kTypeFunc);
}

TEST(Closures, ASecondCheckBuildsNothingNew) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void F() { int k = 3; Func<int> f = [k] { return k; }; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionNode* literal = LiteralOf(checked, 1);
    ASSERT_NE(literal, nullptr);
    ClassDef* closure = literal->closureClass;
    FunctionNode* inner = literal->innerLiteral;
    CompileContext& context = *checked.context;
    // The count is taken before the second check, so a message repeated by it would show as a
    // difference.
    const size_t errors = context.errors.size();
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    // Check is called by hand here, so the test prepares its surroundings itself: the class on the
    // stack, popped again afterwards, and the function's mark reset.
    context.classStack.push_back(checked.Class("Use"));
    f->isChecking = 0;
    EXPECT_TRUE(f->Check(context));
    context.classStack.pop_back();
    EXPECT_EQ(literal->closureClass, closure);
    EXPECT_EQ(literal->innerLiteral, inner);
    EXPECT_EQ(context.errors.size(), errors);
}

// A function-pointer parameter of an engine function: the literal becomes
// a plain function of the class being checked, every untyped parameter
// with the pointer's first argument type.
TEST(PlainLiterals, TakeTheExpectedPointerTypeAndJoinTheClass) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void F() { } }");
    ClassDef* use = checked.Class("Use");
    ASSERT_NE(use, nullptr);
    CompileContext& context = *checked.context;
    // Built by hand as a local: no parameter gets a type, so the types found below must come from
    // the expected pointer.
    FunctionNode literal;
    for (const char* name : {"a", "b"}) {
        auto* param = new bpParam();
        param->name = InternSymbol(name);
        literal.params.push_back(param);
    }
    literal.body = new BlockNode();
    bpType expected(kTypeFuncPtr, IntType, IntType);
    // The last argument is the result, so the expected type takes two ints and returns nothing.
    expected.args.push_back(VoidType);
    context.classStack.push_back(use);
    context.PushExpectedType(&expected);
    EXPECT_TRUE(literal.Check(context));
    // Checked twice on purpose: the class must still list the literal once, as the size test below
    // shows.
    EXPECT_TRUE(literal.Check(context));
    context.PopExpectedType();
    context.classStack.pop_back();
    EXPECT_EQ(literal.closureClass, nullptr);
    EXPECT_EQ(literal.type.kind, kTypeFuncPtr);
    ASSERT_EQ(literal.type.args.size(), 3u);
    EXPECT_EQ(literal.type.args[0].kind, kTypeInt);
    EXPECT_EQ(literal.type.args[1].kind, kTypeInt);
    EXPECT_EQ(literal.type.args[2].kind, kTypeVoid);
    ASSERT_EQ(use->functionLiterals.size(), 1u);
    EXPECT_EQ(use->functionLiterals[0], &literal);
    // Whatever the check pushed for the literal's body must be popped again, or later statements
    // would see a stale entry.
    EXPECT_TRUE(context.controlStack.empty());
    // The literal is destroyed before the unit, being declared after it, so the class must not
    // keep its address.
    use->functionLiterals.clear();
}

} // namespace
