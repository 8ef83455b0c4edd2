// Cutting hand-built bodies into states: shapes the source syntax cannot
// write directly, such as a wait inside a plain nested block.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/StateMachine.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

namespace {

// Cuts one hand-built function body into states and checks which statements land in which state.
// Name and Call build the statements: a plain call, a block holding a waiting call, and another
// plain call. The wait must end the first state although it sits one block deeper, which leaves
// the last call to the second state.
VarNode* Name(const char* text) {
    auto* node = new VarNode();
    node->name = InternSymbol(text);
    return node;
}

// A waiting call is marked on its callee and carries a null literal as first argument, a
// placeholder that the cut is expected to replace with "this".
FunctionCallNode* Call(const char* callee, bool waits) {
    auto* call = new FunctionCallNode();
    call->callee = Name(callee);
    if (waits) {
        static_cast<VarNode*>(call->callee)->suspendsCaller = 1;
        call->args.push_back(new NullNode());
    }
    return call;
}

TEST(StateCut, AWaitInANestedBlockSuspendsWithTheMachine) {
    ClassDef machineClass;
    machineClass.name = InternSymbol("orStateMachineTest");
    FunctionDef function{SourceSpan()};
    auto* nested = new BlockNode();
    nested->statements.push_back(Call("Delay", true));
    BlockNode body;
    body.statements.push_back(Call("a", false));
    body.statements.push_back(nested);
    body.statements.push_back(Call("b", false));
    StateMachine machine;
    machine.smClass = &machineClass;
    CompileContext context;
    body.CreateStateMachine(&function, context, &machine, -1, -1, false, -1);

    ASSERT_EQ(machine.states.size(), 2u);
    const auto& first = machine.states[0]->statements;
    // The first state holds the call of a, an assignment and then the wait; nothing may follow the
    // wait, so b opens the next state.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1]->tag, kTagAssignNode);
    ASSERT_EQ(first[2]->tag, kTagFunctionCallNode);
    const auto* wait = static_cast<const FunctionCallNode*>(first[2]);
    ASSERT_FALSE(wait->args.empty());
    ASSERT_EQ(wait->args[0]->tag, kTagVarNode);
    EXPECT_EQ(static_cast<const VarNode*>(wait->args[0])->name, kSymThis);
    ASSERT_EQ(machine.states[1]->statements.size(), 1u);
    EXPECT_EQ(static_cast<const VarNode*>(static_cast<const FunctionCallNode*>(machine.states[1]->statements[0])->callee)
                  ->name,
              InternSymbol("b"));
    // Only the statement that creates the machine is left.
    EXPECT_EQ(body.statements.size(), 1u);
    // The states and the variables of the stack-built class are deleted here by hand, after the
    // last check that looks into them.
    for (BlockNode* state : machine.states) delete state;
    DeleteAll(machineClass.variables);
}

} // namespace
