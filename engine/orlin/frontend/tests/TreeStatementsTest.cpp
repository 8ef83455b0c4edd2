// The tree creator's blocks and statements.

#include "TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

// The shape of each statement of a block.
std::string Statements(std::string_view text) {
    // A failed build gives the text "no block", so the comparison fails with a readable message
    // instead of a crash.
    std::unique_ptr<BlockNode> block = Block(text);
    return block != nullptr ? Shapes(block->statements) : "no block";
}

// Returns the single statement of a block as a T, or null when the block is missing, holds another
// number of statements, or the statement is of another kind.
template <class T> std::unique_ptr<T> Only(std::string_view text) {
    std::unique_ptr<BlockNode> block = Block(text);
    if (block == nullptr || block->statements.size() != 1 || As<T>(block->statements[0]) == nullptr) return nullptr;
    std::unique_ptr<T> only(static_cast<T*>(block->statements[0]));
    // The statement now belongs to the returned pointer, so the block must forget it before it is
    // destroyed, or the node would have two owners.
    block->statements.clear();
    return only;
}

} // namespace

TEST(TreeCreatorStatements, AssignmentsAndCompoundAssignments) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // Only the plain = makes an assignment node. The other operators become a method call on the
    // target with the right side as argument, and ++ and -- become calls without arguments. The
    // target may itself be a member or an element access.
    const Case cases[] = {
        {"x = 2;", "x = 2"},
        {"x += 2;", "x.AddAssign(2)"},
        {"a.b -= 1;", "a.b.SubAssign(1)"},
        {"x *= 2;", "x.MulAssign(2)"},
        {"x /= 2;", "x.DivAssign(2)"},
        {"x %= 2;", "x.ModAssign(2)"},
        {"x <<= 2;", "x.ShlAssign(2)"},
        {"x >>= 2;", "x.ShrAssign(2)"},
        {"x &= 2;", "x.BandAssign(2)"},
        {"x |= 2;", "x.BorAssign(2)"},
        {"x ^= 2;", "x.XorAssign(2)"},
        {"i++;", "i.Inc()"},
        {"a[0]--;", "a[0].Dec()"},
    };
    for (const Case& c : cases) EXPECT_EQ(Statements(c.text), c.shape) << c.text;
}

TEST(TreeCreatorStatements, ACompoundAssignmentIsAnExecutableCall) {
    std::unique_ptr<FunctionCallNode> call = Only<FunctionCallNode>("x += 2;");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->isExecutable, 1);
    // Spans count tokens and include both ends: x, +=, 2 and the semicolon are tokens 0 to 3. The
    // spaces take no index.
    EXPECT_EQ(call->span.firstToken, 0);
    EXPECT_EQ(call->span.lastToken, 3);
    // The member access has the target's span, the method name none.
    const auto* member = As<IndexNode>(call->callee);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->span.firstToken, 0);
    EXPECT_EQ(member->span.lastToken, 0);
    // The method name does not occur in the source, which a first token of -1 records.
    EXPECT_EQ(member->index->span.firstToken, -1);
    std::unique_ptr<AssignNode> assign = Only<AssignNode>("x = 2;");
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->isExecutable, 1);
}

TEST(TreeCreatorStatements, IncrementHasTheStatementsSpanOnItsMember) {
    std::unique_ptr<FunctionCallNode> call = Only<FunctionCallNode>("i++;");
    ASSERT_NE(call, nullptr);
    // Tokens 0 to 2 are i, ++ and the semicolon. This differs from a compound assignment, where
    // the member covers the target alone.
    EXPECT_EQ(call->callee->span.firstToken, 0);
    EXPECT_EQ(call->callee->span.lastToken, 2);
}

TEST(TreeCreatorStatements, LocalVariablesOneNodePerDeclaratorWithOneSpan) {
    std::unique_ptr<BlockNode> block = Block("int a = 1, b; weak Foo f(1); var v = x;");
    ASSERT_NE(block, nullptr);
    // Four statements from three declarations, since a and b each get a node of their own. A
    // missing initializer is a null pointer, shown as an underscore.
    ASSERT_EQ(block->statements.size(), 4u);
    const auto* a = As<VarDefNode>(block->statements[0]);
    const auto* b = As<VarDefNode>(block->statements[1]);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_EQ(Shape(a), "int a = 1");
    EXPECT_EQ(Shape(b), "int b = _");
    EXPECT_EQ(a->span.firstToken, b->span.firstToken);
    EXPECT_EQ(a->span.lastToken, b->span.lastToken);
    EXPECT_EQ(a->slot, -1);
    EXPECT_EQ(a->isExecutable, 1);
    // Constructor arguments after the name become an ordinary new expression as the initializer.
    // The shape does not show the modifier, so weak is checked on the field.
    EXPECT_EQ(Shape(block->statements[2]), "Foo f = new Foo(1)");
    EXPECT_EQ(As<VarDefNode>(block->statements[2])->modifier, 2);
    EXPECT_EQ(Shape(block->statements[3]), "var v = x");
}

TEST(TreeCreatorStatements, ForLoopParts) {
    std::unique_ptr<ForNode> loop = Only<ForNode>("for (int i = 0; i < n; i++) { f(i); }");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(Shapes(loop->init), "int i = 0");
    EXPECT_EQ(Shape(loop->condition), "i.Le(n)");
    EXPECT_EQ(Shape(loop->step), "i.Inc()");
    EXPECT_EQ(Shape(loop->body), "{ f(i); }");
    // Empty parts of the header are an empty list for init and null pointers for condition and
    // step, so code that walks a loop must allow for both.
    std::unique_ptr<ForNode> bare = Only<ForNode>("for (;;) { }");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->init.empty());
    EXPECT_EQ(bare->condition, nullptr);
    EXPECT_EQ(bare->step, nullptr);
    EXPECT_EQ(Shape(Only<ForNode>("for (; ; i += 2) { }")->step), "i.AddAssign(2)");
    EXPECT_EQ(Shape(Only<ForNode>("for (; ; next()) { }")->step), "next()");
}

TEST(TreeCreatorStatements, ElseIfChainsNestInElse) {
    // An else-if is a BranchNode stored in the elseBody of the one before. Three conditions
    // therefore nest two levels deep, and the last else is a plain block on the innermost branch.
    std::unique_ptr<BranchNode> first = Only<BranchNode>("if a { } else if b { x(); } else if c { } else { y(); }");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shape(first->condition), "a");
    const auto* second = As<BranchNode>(first->elseBody);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Shape(second->thenBody), "{ x(); }");
    const auto* third = As<BranchNode>(second->elseBody);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Shape(third->condition), "c");
    EXPECT_EQ(Shape(third->elseBody), "{ y(); }");
    std::unique_ptr<BranchNode> open = Only<BranchNode>("if a { } else if b { }");
    ASSERT_NE(open, nullptr);
    // Without a closing else, the innermost elseBody is null and not an empty block.
    EXPECT_EQ(As<BranchNode>(open->elseBody)->elseBody, nullptr);
}

TEST(TreeCreatorStatements, SwitchClausesKeepTheirValues) {
    std::unique_ptr<SwitchNode> choice =
        Only<SwitchNode>("switch x { case 1, 2: f(); case Color.Red: g(); h(); default: k(); }");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->tempSlot, -1);
    EXPECT_EQ(Shape(choice->value), "x");
    // Labels and bodies are parallel lists with one entry per case clause: the two values 1 and 2
    // share entry 0. The default clause is in neither list and has its own field.
    ASSERT_EQ(choice->caseLabels.size(), 2u);
    EXPECT_EQ(Shapes(choice->caseLabels[0]), "1, 2");
    EXPECT_EQ(Shapes(choice->caseLabels[1]), "Color.Red");
    ASSERT_EQ(choice->caseBodies.size(), 2u);
    EXPECT_EQ(Shape(choice->caseBodies[1]), "{ g(); h(); }");
    EXPECT_EQ(Shape(choice->defaultBody), "{ k(); }");
}

TEST(TreeCreatorStatements, CaseLabelsOfEveryForm) {
    struct Case {
        const char* label;
        const char* shape;
    };
    // A label goes through the same escapes as an expression, so the tab shows as \x09 and $$ as
    // one dollar sign. A $name is not interpolated: the label x$y keeps the text x and has no
    // parts.
    const Case cases[] = {
        {"'\\n'", "char(10)"},
        {"'a'", "char(97)"},
        {"1.5", "1.5f"},
        {"0x10", "16"},
        {"\"a\\tb$$c\"", "\"a\\x09b$c\""},
        {"\"x$y\"", "\"x\""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SwitchNode> choice = Only<SwitchNode>(std::string("switch v { case ") + c.label + ": f(); }");
        ASSERT_NE(choice, nullptr) << c.label;
        EXPECT_EQ(Shapes(choice->caseLabels.at(0)), c.shape) << c.label;
    }
}

TEST(TreeCreatorStatements, LoopsReturnsAndJumps) {
    std::unique_ptr<WhileNode> loop = Only<WhileNode>("do { } while x;");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->isDoWhile, 1);
    EXPECT_EQ(Only<WhileNode>("while x { }")->isDoWhile, 0);
    std::unique_ptr<ForeachNode> each = Only<ForeachNode>("for item in list { use(item); }");
    ASSERT_NE(each, nullptr);
    EXPECT_EQ(std::string(SymbolName(each->varName)), "item");
    EXPECT_EQ(Shape(each->collection), "list");
    // A loop variable declared without a type gets a type of kind void, not a missing one.
    EXPECT_EQ(each->varType.kind, kTypeVoid);
    EXPECT_EQ(Statements("yield return 5; return; yield break; break; continue;"),
              "yield return 5, return _, yield break, break, continue");
}

// 'print; ("x");' is one call; inside a case clause the two stay apart.
TEST(TreeCreatorStatements, AParenthesisedStatementJoinsTheNameBefore) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // The join needs a bare name or member before the parenthesis. In the third case f takes (x)
    // and is then a call, so (y) stays a statement of its own; f() is a call from the start and
    // joins nothing. In the second case .d applies to the result of the joined call.
    const Case cases[] = {
        {"print; (\"x\");", "print(\"x\")"},
        {"a.b; (c).d;", "a.b(c).d"},
        {"f; (x); (y);", "f(x), y"},
        {"f(); (x);", "f(), x"},
        {"g; h;", "g, h"},
    };
    for (const Case& c : cases) EXPECT_EQ(Statements(c.text), c.shape) << c.text;
    std::unique_ptr<SwitchNode> choice = Only<SwitchNode>("switch v { case 1: print; (\"x\"); }");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(Shape(choice->caseBodies.at(0)), "{ print; \"x\"; }");
}

TEST(TreeCreatorStatements, TheJoinedCallHasTheSecondStatementsSpan) {
    std::unique_ptr<FunctionCallNode> call = Only<FunctionCallNode>("print; (\"x\");");
    ASSERT_NE(call, nullptr);
    // The tokens are print, the semicolon, then the opening parenthesis at index 2, so the name
    // that is called lies outside the span of its call.
    EXPECT_EQ(call->span.firstToken, 2);
    EXPECT_EQ(call->isExecutable, 1);
}
