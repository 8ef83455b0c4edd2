// Scopes, and where return, break and continue lead.

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

namespace {

// Joins the first token and the text of each error, so that one comparison covers their number,
// order and place: token 2 with "x already defined" reads "2 x already defined".
std::vector<std::string> ScopeMessages(const CompileContext& context) {
    std::vector<std::string> texts;
    for (const CompileErrorRecord& error : context.errors)
        texts.push_back(std::to_string(error.firstToken) + " " + error.message);
    return texts;
}

// Builds a class type from a name and arguments alone, with no ClassDef set, so a check given this
// type has just those two to go by.
bpType CoroutineType(const char* name, std::vector<bpType> args = {}) {
    bpType type(kTypeClass);
    type.name = InternSymbol(name);
    type.args = std::move(args);
    return type;
}

} // namespace

TEST(Scopes, LocalDeclaredTwiceInOneScope) {
    CompileContext context;
    // Each node has its own token, so the message shows which declaration was refused.
    VarDefNode first(SourceSpan(1, 1)), second(SourceSpan(2, 2)), inner(SourceSpan(3, 3));
    const int16_t x = InternSymbol("x");
    context.PushScope(true);
    context.DeclareLocal(&first, x);
    context.DeclareLocal(&first, x); // the same node again is silent
    context.DeclareLocal(&second, x);
    context.PushScope(false);
    context.DeclareLocal(&inner, x); // hides the outer one
    // The innermost scope is at the back. Find returns the address of the stored pointer, hence
    // the dereference.
    EXPECT_EQ(*context.localScopes.back()->Find(x), &inner);
    context.PopScope();
    // The refused second declaration didn't replace the first, and the inner one went away with
    // its scope.
    EXPECT_EQ(*context.localScopes.back()->Find(x), &first);
    context.PopScope();
    EXPECT_EQ(ScopeMessages(context), std::vector<std::string>{"2 x already defined"});
    // Pushing and popping must keep the three stacks in step; an entry left in one would pair
    // later scopes wrongly.
    EXPECT_TRUE(context.localScopes.empty() && context.slotScopes.empty() && context.scopeKinds.empty());
}

TEST(Scopes, ParametersOfOneName) {
    CompileContext context;
    bpParam a(SourceSpan(4, 4)), b(SourceSpan(6, 6));
    const int16_t n = InternSymbol("n");
    context.PushScope(true);
    context.DeclareSlot(&a, &IntType, 0, n);
    context.DeclareSlot(&b, &StringType, 1, n);
    // The first parameter keeps the name: index 0 stays, and index 1 isn't stored under it.
    EXPECT_EQ(context.slotScopes.back()->Find(n)->index, 0);
    // A foreach variable of a taken name is passed over without a message.
    ForeachNode loop;
    context.DeclareForeachSlot(&IntType, &loop, n);
    // A null owner shows that the entry is still the parameter's; otherwise it would be the loop.
    EXPECT_EQ(context.slotScopes.back()->Find(n)->owner, nullptr);
    context.RemoveSlot(n);
    EXPECT_EQ(context.slotScopes.back()->Find(n), nullptr);
    // Removing a name leaves the scope itself, with the true passed to PushScope, in place.
    EXPECT_TRUE(context.scopeKinds.back());
    context.PopScope();
    EXPECT_EQ(ScopeMessages(context), std::vector<std::string>{"6 n already defined"});
}

TEST(Scopes, ExpectedTypesNest) {
    CompileContext context;
    EXPECT_EQ(context.expectedType, nullptr);
    context.PushExpectedType(&IntType);
    // A pushed null is a level of its own, so the next pop has to bring back int and not end at
    // the empty state.
    context.PushExpectedType(nullptr);
    EXPECT_EQ(context.expectedType, nullptr);
    context.PopExpectedType();
    EXPECT_EQ(context.expectedType, &IntType);
    context.PopExpectedType();
    EXPECT_EQ(context.expectedType, nullptr);
}

TEST(ControlTargets, BreakAndContinue) {
    CompileContext context;
    FunctionDef function;
    WhileNode loop;
    SwitchNode choice;
    FunctionNode literal;
    BreakNode stop(SourceSpan(5, 5));
    // The innermost construct comes last, as the searches run from the back.
    context.controlStack = {&function, &loop, &choice};
    EXPECT_EQ(context.BreakTarget(&stop), &choice);
    // A switch stops a break but not a continue, which goes past it to the loop.
    EXPECT_EQ(context.ContinueTarget(&stop), &loop);
    // A function literal is a border: the loop around it can't be left or continued from its body.
    context.controlStack = {&function, &loop, &literal};
    EXPECT_EQ(context.BreakTarget(&stop), nullptr);
    EXPECT_EQ(context.ContinueTarget(&stop), nullptr);
    context.controlStack = {&function};
    EXPECT_EQ(context.BreakTarget(&stop), nullptr);
    // Three of the five searches failed, so there are three messages in call order; the two that
    // found a target reported nothing.
    EXPECT_EQ(ScopeMessages(context), (std::vector<std::string>{"5 Can't break anything", "5 Can't continue anything",
                                                        "5 Can't break anything"}));
}

TEST(ControlTargets, ReturnWithoutFunction) {
    CompileContext context;
    WhileNode loop;
    ReturnNode done(SourceSpan(8, 9));
    // With a loop and no function on the stack the search runs out, and the error is about the
    // return itself, not its type.
    context.controlStack = {&loop};
    context.CheckReturn(&done, IntType);
    EXPECT_EQ(ScopeMessages(context), std::vector<std::string>{"8 Can't return anything"});
}

TEST(ControlTargets, LiteralInfersFromItsFirstReturn) {
    CompileContext context;
    FunctionNode literal;
    ReturnNode first(SourceSpan(1, 1)), second(SourceSpan(2, 2));
    context.controlStack = {&literal};
    context.CheckReturn(&first, IntType);
    context.CheckReturn(&second, StringType);
    // The first return fixed the type as int; the second is measured against it and doesn't change
    // it.
    EXPECT_EQ(literal.returnType.kind, kTypeInt);
    EXPECT_EQ(ScopeMessages(context), std::vector<std::string>{"2 unexpected type string, expected int"});
}

TEST(ControlTargets, CoroutinesReturnTheirElementType) {
    struct Case {
        bpType declared;
        const bpType* returned;
        // An empty text means that no error is expected.
        const char* message;
    };
    const Case cases[] = {
        {CoroutineType("Coroutine", {IntType}), &IntType, ""},
        {CoroutineType("Coroutine", {IntType}), &StringType, "unexpected type string, expected int"},
        {CoroutineType("CoroutineVoid"), &IntType, "unexpected type int, expected void"},
        {CoroutineType("CoroutineVoid"), &VoidType, ""},
        {IntType, &IntType, ""},
    };
    for (const Case& c : cases) {
        // A fresh context and function for each row keep errors and return types from reaching the
        // next one.
        CompileContext context;
        FunctionDef function;
        function.returnType = c.declared;
        ReturnNode done;
        context.controlStack = {&function};
        context.CheckReturn(&done, *c.returned);
        // This compares the first error alone; the row's type is streamed to tell which row
        // failed.
        const std::string message = context.errors.empty() ? "" : context.errors[0].message;
        EXPECT_EQ(message, c.message) << TypeToString(c.declared);
    }
    // A return type still to be inferred takes the first returned type.
    CompileContext context;
    FunctionDef function;
    // Unlike the declared int in the table, this kind is replaced by the returned type, string,
    // without an error.
    function.returnType = bpType(kTypeInfer);
    ReturnNode done;
    context.controlStack = {&function};
    context.CheckReturn(&done, StringType);
    EXPECT_EQ(function.returnType.kind, kTypeString);
    EXPECT_TRUE(context.errors.empty());
}
