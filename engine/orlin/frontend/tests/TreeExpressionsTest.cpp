// The tree creator's expressions: operators as method calls, accesses,
// calls, creation, lambdas and collections.

#include "TreeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

using namespace tree_test;

namespace {

// The tree is freed on return and just its printed form is kept. Use ExpAs where a test has to
// look at the nodes.
std::string TreeExpShape(std::string_view text) {
    NodePtr node = Exp(text);
    return Shape(node.get());
}

// The value of 'x = text;': the exp start rule ends 'new T { ... }' after T,
// which a statement does not.
NodePtr Value(std::string_view text) {
    std::unique_ptr<BlockNode> block = Block("x = " + std::string(text) + ";");
    if (block == nullptr || block->statements.size() != 1) return nullptr;
    auto* assign = dynamic_cast<AssignNode*>(block->statements[0]);
    // Moves the value out of the assignment and leaves null behind, so that the returned pointer
    // still holds it after the block is freed at the end of this function. Text that is not one
    // single assignment gives null.
    return assign != nullptr ? NodePtr(std::exchange(assign->value, nullptr)) : nullptr;
}

// Gives the value as a T, or null if the text does not parse to one or the node is of another
// type; callers check for null before they use it. The type is tested while the node still has its
// owner, so a mismatch frees it and release is reached only when the cast is right.
template <class T> std::unique_ptr<T> ValueAs(std::string_view text) {
    NodePtr node = Value(text);
    if (As<T>(node.get()) == nullptr) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(node.release()));
}

// The names of the classes that the statements 'x = new ...;' of text
// declare, built as a statement list in context.
std::vector<int16_t> AnonymousClassesIn(std::string_view text, CompileContext& context) {
    // Runs on each build, the repeated ones included, so calling it again must not add symbols:
    // the test that compares the symbol count over 500 builds depends on it.
    RegisterEngineApi();
    std::vector<int16_t> names;
    std::optional<CompileResult> unit = BuildSyntaxTree(text, OrlinUnitRule::BlockEof, context);
    // The statements are borrowed from the build result, which stays alive until the names are
    // read. A failed build gives an empty list.
    const auto* block = unit.has_value() ? As<BlockNode>(unit->block) : nullptr;
    if (block == nullptr) return names;
    for (const INode* statement : block->statements) {
        const auto* assign = As<AssignNode>(statement);
        const auto* creation = assign != nullptr ? As<NewClassNode>(assign->value) : nullptr;
        // Statements that declare no class are passed over without a word, so a caller has to
        // check the number of names it gets.
        if (creation != nullptr && creation->classDef != nullptr) names.push_back(creation->classDef->name);
    }
    return names;
}

// Like ValueAs, but for text that is read by the exp start rule alone, without an assignment
// around it.
template <class T> std::unique_ptr<T> ExpAs(std::string_view text) {
    NodePtr node = Exp(text);
    if (As<T>(node.get()) == nullptr) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(node.release()));
}

} // namespace

TEST(TreeCreatorExpressions, OperatorsAreMethodCalls) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // Precedence and grouping from the left show in the nesting: in "a - b / c % d" the division
    // is done first, its result goes to Mod, and Sub comes last. Brackets leave no node of their
    // own. Le is "<" and Leq is "<=", and Ge and Geq go the same way. "> >" with a space is still
    // a shift, and "=" inside an argument list compares.
    const Case cases[] = {
        {"a + b * c", "a.Add(b.Mul(c))"},
        {"a - b / c % d", "a.Sub(b.Div(c).Mod(d))"},
        {"a << 2", "a.Shl(2)"},
        {"x > > 2", "x.Shr(2)"},
        {"x >> 2", "x.Shr(2)"},
        {"a == b", "a.Eq(b)"},
        {"f(a = b)", "f(a.Eq(b))"},
        {"a != b", "a.Neq(b)"},
        {"a < b", "a.Le(b)"},
        {"a <= b", "a.Leq(b)"},
        {"a > b", "a.Ge(b)"},
        {"a >= b", "a.Geq(b)"},
        {"a & b", "a.Band(b)"},
        {"a ^ b", "a.Xor(b)"},
        {"a | b", "a.Bor(b)"},
        {"a && b || c", "a.And(b).Or(c)"},
        {"-5", "5.Neg()"},
        {"!f()", "f().Not()"},
        {"~x", "x.Bnot()"},
        {"#list", "list.Len"},
        {"(a + b) * c", "a.Add(b).Mul(c)"},
    };
    for (const Case& c : cases) EXPECT_EQ(TreeExpShape(c.text), c.shape) << c.text;
}

TEST(TreeCreatorExpressions, AnOperatorCallsSpans) {
    std::unique_ptr<FunctionCallNode> call = ExpAs<FunctionCallNode>("a + b");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->span.firstToken, 0);
    // The tokens are a(0), +(1) and b(2). The call covers all three, while the member access
    // inside it covers just the left operand, token 0.
    EXPECT_EQ(call->span.lastToken, 2);
    EXPECT_EQ(call->isExecutable, 1);
    const auto* member = As<IndexNode>(call->callee);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->span.lastToken, 0);
    // The method name is not in the text, so its node has no span, though it holds a proper
    // symbol.
    EXPECT_EQ(member->index->span.firstToken, -1);
    EXPECT_EQ(As<StringVarNode>(member->index)->name, InternSymbol("Add"));
    // '#' is a member access with the operand's span, not a call.
    std::unique_ptr<IndexNode> length = ExpAs<IndexNode>("#list");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(As<StringVarNode>(length->index)->name, kSymLen);
    // The "#" is token 0 and list is token 1; the span starts at the operand and leaves the sign
    // out.
    EXPECT_EQ(length->span.firstToken, 1);
    std::unique_ptr<FunctionCallNode> negation = ExpAs<FunctionCallNode>("-5");
    ASSERT_NE(negation, nullptr);
    EXPECT_TRUE(negation->args.empty());
    // A minus before a number is not folded into the constant: the tree is Neg called on the
    // literal 5, with no arguments.
    EXPECT_EQ(As<IndexNode>(negation->callee)->object->tag, kTagIntNode);
}

TEST(TreeCreatorExpressions, Ranges) {
    struct Case {
        const char* text;
        int32_t mode;
        const char* shape;
    };
    // The mode tells how the end is written: 0 for "...", 1 for "..<" and 2 for "..>". An end that
    // is left out is printed as "_", and either side may be missing.
    const Case cases[] = {
        {"1...10", 0, "(1...10)"}, {"...10", 0, "(_...10)"}, {"1...", 0, "(1..._)"},
        {"0..<n", 1, "(0..<n)"},   {"n..>0", 2, "(n..>0)"},  {"..<n", 1, "(_..<n)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RangeNode> range = ExpAs<RangeNode>(c.text);
        ASSERT_NE(range, nullptr) << c.text;
        EXPECT_EQ(range->mode, c.mode) << c.text;
        EXPECT_EQ(Shape(range.get()), c.shape) << c.text;
    }
}

TEST(TreeCreatorExpressions, AccessesAndCalls) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // "ref" is kept on names and member accesses, but before a call it leaves no trace in the
    // shape. The default forms print alike whether they are a type's default value or a call, so
    // the shapes cannot tell these apart; DefaultOfATypeName checks the node types.
    const Case cases[] = {
        {"a.b", "a.b"},
        {"a?.b", "a?.b"},
        {"a[b]", "a[b]"},
        {"a.f<int>(x)", "a.f<int>(x)"},
        {"a.m(x, y)", "a.m(x, y)"},
        {"ref a.b", "ref a.b"},
        {"ref x", "ref x"},
        {"ref f()", "f()"},
        {"c ? a : b", "(c ? a : b)"},
        {"a ?? b", "(a ?? b)"},
        {"x is Foo f", "(x is Foo f)"},
        {"x as Foo", "(x as Foo)"},
        {"default", "default"},
        {"default(int)", "default(int)"},
        {"default(Foo)", "default(Foo)"},
        {"default(a.b)", "default(a.b)"},
        {"default(x, y)", "default(x, y)"},
        {"default(1)", "default(1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(TreeExpShape(c.text), c.shape) << c.text;
}

TEST(TreeCreatorExpressions, OptionalChainRefAndTypeArguments) {
    std::unique_ptr<IndexNode> chain = ExpAs<IndexNode>("a?.b");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->isOptional, 1);
    // "?." is a single token, which puts b at 2 after a at 0.
    EXPECT_EQ(chain->index->span.firstToken, 2);
    EXPECT_EQ(ExpAs<IndexNode>("a.b")->isOptional, 0);
    // Both a.b and a[b] are index nodes; isMember is what separates a name after a dot from an
    // expression in brackets.
    EXPECT_EQ(ExpAs<IndexNode>("a[b]")->isMember, 0);
    std::unique_ptr<IndexNode> byRef = ExpAs<IndexNode>("ref a.b");
    ASSERT_NE(byRef, nullptr);
    // The word ref sets two flags at once, and this holds for a plain name below as well as for a
    // member access.
    EXPECT_EQ(byRef->isRef, 1);
    EXPECT_EQ(byRef->wantsRef, 1);
    std::unique_ptr<VarNode> name = ExpAs<VarNode>("ref x");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->isRef, 1);
    EXPECT_EQ(name->wantsRef, 1);
    std::unique_ptr<FunctionCallNode> call = ExpAs<FunctionCallNode>("a.f<int, Foo>(x)");
    ASSERT_NE(call, nullptr);
    // The type arguments sit on the member access that is called, not on the call node.
    ASSERT_EQ(As<IndexNode>(call->callee)->typeArgs.size(), 2u);
    EXPECT_EQ(As<IndexNode>(call->callee)->typeArgs[0].kind, kTypeInt);
}

TEST(TreeCreatorExpressions, DefaultOfATypeName) {
    std::unique_ptr<DefaultNode> builtin = ExpAs<DefaultNode>("default(int)");
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->type.kind, kTypeInt);
    // A built-in type is known by its kind alone and has name 0. For a class the kind is the
    // general kTypeClass, and the symbol says which one.
    EXPECT_EQ(builtin->type.name, 0);
    std::unique_ptr<DefaultNode> named = ExpAs<DefaultNode>("default(Foo)");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->type.kind, kTypeClass);
    EXPECT_EQ(named->type.name, InternSymbol("Foo"));
    // An argument that cannot be read as a type name turns the whole into an ordinary call of
    // something named default, and the bare word is a plain variable with that name.
    EXPECT_NE(ExpAs<FunctionCallNode>("default(a.b)"), nullptr);
    std::unique_ptr<VarNode> alone = ExpAs<VarNode>("default");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->name, kSymDefault);
}

TEST(TreeCreatorExpressions, TypeTests) {
    std::unique_ptr<IsNode> test = ExpAs<IsNode>("x is Foo f");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->isExecutable, 1);
    // The tree creator gives the variable f a name but no slots: both are still -1 after it.
    EXPECT_EQ(test->slot, -1);
    EXPECT_EQ(test->testSlot, -1);
    EXPECT_EQ(test->name, InternSymbol("f"));
    std::unique_ptr<AsNode> cast = ExpAs<AsNode>("x as Foo");
    ASSERT_NE(cast, nullptr);
    // No variable follows the type, so the name is 0. The operand x is held in init, the field
    // that would otherwise hold a variable's initial value.
    EXPECT_EQ(cast->name, 0);
    EXPECT_EQ(TypeToString(*cast->type), "Foo");
    EXPECT_EQ(Shape(cast->init), "x");
}

TEST(TreeCreatorExpressions, NewWithArgumentsAndInitialValues) {
    // Goes through Value and not Exp, because the exp start rule would stop after the type.
    // Entries with "=" and commas are initial values and come out as assignments; they declare no
    // class.
    EXPECT_EQ(Shape(Value("new Foo(1) { x = 2, y = 3 }").get()), "new Foo(1) { x = 2; y = 3; }");
    std::unique_ptr<NewNode> untyped = ValueAs<NewNode>("new { x = 1 }");
    ASSERT_NE(untyped, nullptr);
    // With no type written the node says kTypeAny, and it has no base to look up. A missing
    // argument list, as in "new Foo" below, is the same as an empty one.
    EXPECT_EQ(untyped->type.kind, kTypeAny);
    EXPECT_EQ(TreeExpShape("new Foo"), "new Foo()");
}

TEST(TreeCreatorExpressions, NewWithMembersDeclaresAClassBasedOnTheType) {
    std::unique_ptr<NewClassNode> creation = ExpAs<NewClassNode>("new Foo(1) { int x; void f() { } static void g() { } }");
    ASSERT_NE(creation, nullptr);
    const ClassDef& c = *creation->classDef;
    const std::string name = SymbolName(c.name);
    // Searching backwards from position 0 can match just there, so this tests the prefix. What
    // follows the five letters of "Class" may only be lower-case hex digits.
    EXPECT_EQ(name.rfind("Class", 0), 0u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 5), std::string::npos) << name;
    ASSERT_EQ(c.bases.size(), 1u);
    EXPECT_EQ(TypeToString(c.bases[0]), "Foo");
    EXPECT_EQ(c.variables.size(), 1u);
    ASSERT_EQ(c.methods.size(), 2u);
    ASSERT_EQ(c.methods[0]->params.size(), 1u);
    EXPECT_EQ(c.methods[0]->params[0]->name, kSymThis);
    // "this" has the type of the generated class, not of Foo, so the new member x can be reached
    // through it.
    EXPECT_EQ(c.methods[0]->params[0]->type.name, c.name);
    EXPECT_TRUE(c.methods[1]->params.empty());
    // The constructor arguments stay on the creation node and are not part of the declared class.
    EXPECT_EQ(Shapes(creation->args), "1");
}

// Counted, not taken from the address, which a later class may reuse: the
// builds of one compile context name their classes apart.
TEST(TreeCreatorExpressions, AnonymousClassesOfOneCompileGetDistinctNames) {
    // One context for all 20 builds is the point of the test. The text is the same each time, so
    // only what the context keeps from build to build can make the names differ.
    CompileContext context;
    std::set<int16_t> names;
    for (int i = 0; i < 20; ++i) {
        const std::vector<int16_t> built = AnonymousClassesIn("x = new Foo { int x; };", context);
        ASSERT_EQ(built.size(), 1u);
        names.insert(built[0]);
    }
    EXPECT_EQ(names.size(), 20u);
}

// The editor's language services build the tree of a script on every edit,
// each time in a fresh compile context: the names come out alike, and the
// process's symbol table, which never forgets a name, stays as the first
// build left it instead of filling up.
TEST(TreeCreatorExpressions, RepeatedBuildsOfAScriptReuseItsAnonymousClassNames) {
    const char* script = "a = new Foo { int x; }; b = new { void F() { } }; c = new Foo(1) { int y; };";
    CompileContext first;
    const std::vector<int16_t> names = AnonymousClassesIn(script, first);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<int16_t>(names.begin(), names.end()).size(), 3u);
    // Counted after the first build, which may add names. The 500 builds after it, with 3 classes
    // each, would add 1500 more if they did not reuse them, and symbol ids are just 16 bits wide.
    const size_t symbols = ProcessSymbolTable().Count();
    for (int i = 0; i < 500; ++i) {
        // A new context on each round starts the naming afresh. Reusing first here would give
        // other names, as the test above shows.
        CompileContext again;
        ASSERT_EQ(AnonymousClassesIn(script, again), names) << "build " << i;
    }
    EXPECT_EQ(ProcessSymbolTable().Count(), symbols);
}

// 'new { int x; }' has no type to take as its base.
TEST(TreeCreatorExpressions, NewWithMembersAndNoTypeHasNoBase) {
    std::unique_ptr<NewClassNode> creation = ValueAs<NewClassNode>("new { int x; }");
    ASSERT_NE(creation, nullptr);
    EXPECT_TRUE(creation->classDef->bases.empty());
    EXPECT_EQ(creation->classDef->variables.size(), 1u);
}

TEST(TreeCreatorExpressions, Lambdas) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // A body written as an expression becomes a return statement, while a block is taken as it is.
    // Braces alone, or after empty brackets, make a function without parameters.
    const Case cases[] = {
        {"x => x * 2", "fn(x) return x.Mul(2)"},
        {"x => { return x; }", "fn(x) { return x; }"},
        {"(int a, int b) => a + b", "fn(a, b) return a.Add(b)"},
        {"{ go(); }", "fn() { go(); }"},
        {"() { go(); }", "fn() { go(); }"},
    };
    for (const Case& c : cases) EXPECT_EQ(TreeExpShape(c.text), c.shape) << c.text;
    std::unique_ptr<FunctionNode> typed = ExpAs<FunctionNode>("(int a, int b) => a + b");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->params.at(1)->type.kind, kTypeInt);
    std::unique_ptr<FunctionNode> untyped = ExpAs<FunctionNode>("x => x");
    ASSERT_NE(untyped, nullptr);
    // A parameter without a written type has kind kTypeVoid, which here means that none was given
    // and not that it holds nothing.
    EXPECT_EQ(untyped->params.at(0)->type.kind, kTypeVoid);
    EXPECT_EQ(untyped->params.at(0)->span.firstToken, 0);
    // The tokens are x(0), =>(1) and x(2), so the body made from an expression takes that
    // expression's place.
    EXPECT_EQ(untyped->body->span.firstToken, 2);
}

TEST(TreeCreatorExpressions, Captures) {
    std::unique_ptr<FunctionNode> literal = ExpAs<FunctionNode>("[weak self, other!, unowned o, plain] { }");
    ASSERT_NE(literal, nullptr);
    ASSERT_EQ(literal->captures.size(), 4u);
    // The modifier is 2 for weak, 1 for unowned and 0 for "!". As 0 does not say whether a
    // modifier was written, hasModifier does: it is 1 for "other!" and 0 for "plain".
    const bpCapture& self = *literal->captures[0];
    EXPECT_EQ(self.modifier, 2);
    EXPECT_EQ(self.hasModifier, 1);
    // Both indexes are still -1 here: the tree creator records the capture but does not tie it to
    // a variable.
    EXPECT_EQ(self.sourceIndex, -1);
    EXPECT_EQ(self.captureIndex, -1);
    EXPECT_EQ(literal->captures[1]->modifier, 0);
    EXPECT_EQ(literal->captures[1]->hasModifier, 1);
    EXPECT_EQ(literal->captures[2]->modifier, 1);
    EXPECT_EQ(literal->captures[3]->hasModifier, 0);
}

TEST(TreeCreatorExpressions, Collections) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // The colon alone separates an empty map from an empty array.
    const Case cases[] = {
        {"[:]", "[:]"}, {"[]", "[]"}, {"[1, 2,]", "[1, 2]"}, {"[a: 1, b: 2]", "[a: 1, b: 2]"},
    };
    for (const Case& c : cases) EXPECT_EQ(TreeExpShape(c.text), c.shape) << c.text;
    EXPECT_EQ(ExpAs<MapConstructor>("[:]")->keys.size(), 0u);
    // The comma at the end adds no element, so [1, 2,] has two and not a third that is null.
    EXPECT_EQ(ExpAs<ArrayConstructor>("[1, 2,]")->elements.size(), 2u);
}
