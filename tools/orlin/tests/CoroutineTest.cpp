// Coroutines cut into state machines, on parsed scripts: every state is
// written out in a short text form (names, "__state=n", "continue", ...)
// and compared whole, so that a case shows where each jump of a cut loop,
// branch or switch goes.

#include "CheckedScriptSupport.h"
#include "OrlinCheck.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StateMachine.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Declared ahead because Render and RenderList call each other: a block renders its statements as
// a list, and each element is rendered as a node again.
std::string Render(const INode* node);

// The separator goes before each element but the first, so an empty list gives an empty text. An
// empty state therefore shows as its number, a colon and a space.
std::string RenderList(const std::vector<INode*>& nodes, const char* separator) {
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) text += (i > 0 ? separator : "") + Render(nodes[i]);
    return text;
}

// Turns a node tree into compact text by its tag. A null node becomes "-", so a return without a
// value reads "return -". A tag without a case gives "?" and its number, so an unexpected node
// shows up in the failed comparison instead of vanishing from it.
std::string Render(const INode* node) {
    if (node == nullptr) return "-";
    switch (node->tag) {
    case kTagVarNode:
        return SymbolName(static_cast<const VarNode*>(node)->name);
    case kTagIntNode:
        return std::to_string(static_cast<const IntNode*>(node)->value);
    case kTagBoolNode:
        return static_cast<const BoolNode*>(node)->value != 0 ? "true" : "false";
    case kTagNullNode:
        return "null";
    case kTagIndexNode: {
        const auto* access = static_cast<const IndexNode*>(node);
        const INode* index = access->index;
        // A member access whose index is a name is written with a dot, as in "__this.a". Other
        // accesses, including a member access with a different kind of index, fall through to the
        // bracket form.
        if (access->isMember != 0 && index != nullptr && index->tag == kTagStringVarNode)
            return Render(access->object) + "." + SymbolName(static_cast<const StringVarNode*>(index)->name);
        return Render(access->object) + "[" + Render(index) + "]";
    }
    case kTagFunctionCallNode: {
        const auto* call = static_cast<const FunctionCallNode*>(node);
        return Render(call->callee) + "(" + RenderList(call->args, ",") + ")";
    }
    case kTagAssignNode: {
        const auto* assign = static_cast<const AssignNode*>(node);
        return Render(assign->target) + "=" + Render(assign->value);
    }
    case kTagReturnNode:
        return "return " + Render(static_cast<const ReturnNode*>(node)->value);
    case kTagContinueNode:
        return "continue";
    case kTagBreakNode:
        return "break";
    case kTagBlockNode:
        return "{" + RenderList(static_cast<const BlockNode*>(node)->statements, "; ") + "}";
    case kTagBranchNode: {
        const auto* branch = static_cast<const BranchNode*>(node);
        std::string text = "if " + Render(branch->condition) + " " + Render(branch->thenBody);
        if (branch->elseBody != nullptr) text += " else " + Render(branch->elseBody);
        return text;
    }
    // caseLabels[k] belongs to caseBodies[k], and several labels of one body are joined by commas.
    // The default body is written last, wherever the source had it.
    case kTagSwitchNode: {
        const auto* cut = static_cast<const SwitchNode*>(node);
        std::string text = "switch " + Render(cut->value) + " {";
        for (size_t k = 0; k < cut->caseBodies.size(); ++k)
            text += " case " + RenderList(cut->caseLabels[k], ",") + ": " + Render(cut->caseBodies[k]);
        if (cut->defaultBody != nullptr) text += " default: " + Render(cut->defaultBody);
        return text + " }";
    }
    // Just the type name is written, so a matching text says nothing about what else the creation
    // carries, such as values for the new object.
    case kTagNewNode:
        return "new " + std::string(SymbolName(static_cast<const NewNode*>(node)->type.name));
    default:
        return "?" + std::to_string(node->tag);
    }
}

// "n: statements" per state, one a line.
std::string States(const FunctionDef& function) {
    // A function that was not rewritten yields a readable text here, so the comparison fails with
    // a clear message instead of a null access.
    if (function.stateMachine == nullptr) return "no state machine";
    std::string text;
    const std::vector<BlockNode*>& states = function.stateMachine->states;
    // The index written before the colon is the number that "__state=n" refers to, so the jumps
    // can be followed from line to line of the text.
    for (size_t i = 0; i < states.size(); ++i)
        text += std::to_string(i) + ": " + RenderList(states[i]->statements, "; ") + "\n";
    return text;
}

// One row of the table: the body put into G and the exact text expected of its states. The
// pointers are to string literals, which live as long as the program, so copies of a row stay
// valid.
struct CutCase {
    const char* name;
    const char* body; // of "void G(int p)" in class Use
    const char* states;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages. Without it the struct would be shown as raw bytes.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class CutStates : public testing::TestWithParam<CutCase> {};

// Checks a body inside a small class and compares all states as one text, numbering included. In
// WhileWithContinue, state 1 tests the condition, 2 is the exit, 3 is where continue goes and 4
// resumes after the Delay. When x is 3 on waking, state 4 sets 3, which sets 1, and the condition
// is tested again.
TEST_P(CutStates, JumpWhereTheSourceGoes) {
    const CutCase& c = GetParam();
    const std::string source = std::string("class Use { int count; void a() { } void b() { } void c() { }\n"
                                           "  void G(int p) {\n") +
                               c.body + "\n  }\n}\n";
    OrlinCheckedUnit checked = CheckOrlinUnit(source);
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* g = Method(*checked.Class("Use"), "G");
    ASSERT_NE(g, nullptr);
    // The next state is stored before the wait is called, so a later Resume finds it. A wait
    // inside a cut construct is also followed by a return: in IfWithAWaitOnlyInThen, state 0 would
    // otherwise run on into "__state=1; continue" and overwrite the 2 just stored, skipping b().
    EXPECT_EQ(States(*g), c.states);
}

// Members of the coroutine's object are reached through its field
// "__this"; the operators are the int methods of the engine API.
const CutCase kCutCases[] = {
    {"TwoWaitsAtTopLevel", "a(); Delay(5); b(); NextFrame(); c();",
     "0: __this.a(); __state=1; Delay(this,5)\n"
     "1: __this.b(); __state=2; NextFrame(this)\n"
     "2: __this.c()\n"},
    {"LocalUsedAfterAWait", "int x = p + 1; Delay(1); x = x + p;",
     "0: __x=__p.Add(1); __state=1; Delay(this,1)\n"
     "1: __x=__x.Add(__p)\n"},
    {"WhileWithContinue", "int x = p; while (x > 0) { x = x - 1; Delay(2); if (x == 3) { continue; } b(); }",
     "0: __x=__p; __state=1; continue\n"
     "1: if __x.Ge(0).Not() {__state=2; continue}; __x=__x.Sub(1); __state=4; Delay(this,2); return -\n"
     "2: \n"
     "3: __state=1; continue\n"
     "4: if __x.Eq(3) {__state=3; continue}; __this.b(); __state=3; continue\n"},
    {"IfWithAWaitOnlyInThen", "a(); if (p > 0) { Delay(3); b(); } c();",
     "0: __this.a(); if __p.Ge(0) {__state=2; Delay(this,3); return -}; __state=1; continue\n"
     "1: __this.c()\n"
     "2: __this.b(); __state=1; continue\n"},
    {"IfWithAWaitAndAnElse", "if (p > 0) { Delay(3); } else { a(); } c();",
     "0: if __p.Ge(0) {__state=2; Delay(this,3); return -} else {__this.a(); __state=1; continue}\n"
     "1: __this.c()\n"
     "2: __state=1; continue\n"},
    {"SwitchDefaultStillRuns", "switch p { case 1: Delay(1); default: b(); } c();",
     "0: switch __p { case 1: {__state=2; Delay(this,1); return -} default: {__this.b(); __state=1; continue} }; "
     "__state=1; continue\n"
     "1: __this.c()\n"
     "2: __state=1; continue\n"},
    {"ContinueInACutSwitchRestartsTheLoop",
     "int x = p; while (x > 0) { x = x - 1; switch x { case 1: Delay(1); continue; default: b(); } }",
     "0: __x=__p; __state=1; continue\n"
     "1: if __x.Ge(0).Not() {__state=2; continue}; __x=__x.Sub(1); switch __x { case 1: {__state=5; "
     "Delay(this,1); return -} default: {__this.b(); __state=4; continue} }; __state=4; continue\n"
     "2: \n"
     "3: __state=1; continue\n"
     "4: __state=3; continue\n"
     "5: __state=3; continue; __state=4; continue\n"},
    {"DoWhileRunsItsFirstPassUntested", "int x = p; do { x = x - 1; Delay(1); } while (x > 0); c();",
     "0: __x=__p; __state=1; continue\n"
     "1: __x=__x.Sub(1); __state=3; Delay(this,1); return -\n"
     "2: __this.c()\n"
     "3: if __x.Ge(0).Not() {__state=2; continue}; __state=1; continue\n"},
    {"TwoDeclarationsOfOneName",
     "for (int i = 0; i < 2; i++) { Delay(1); } for (int i = 0; i < 2; i++) { NextFrame(); }",
     "0: __i=0; __state=1; continue\n"
     "1: if __i.Le(2).Not() {__state=2; continue}; __state=3; Delay(this,1); return -\n"
     "2: __i_1=0; __state=4; continue\n"
     "3: __i.Inc(); __state=1; continue\n"
     "4: if __i_1.Le(2).Not() {__state=5; continue}; __state=6; NextFrame(this); return -\n"
     "5: \n"
     "6: __i_1.Inc(); __state=4; continue\n"},
};
// The lambda makes the case's name the suffix of the test's name, so names in the table must be
// unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(Coroutines, CutStates, testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateMachines, TheFunctionCreatesTheMachineAndKeepsItsSource) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void a() { }\n"
                                              "  void F(int p) { a(); Delay(p); a(); }\n"
                                              "  void G() { NextFrame(); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* f = Method(*checked.Class("Use"), "F");
    FunctionDef* g = Method(*checked.Class("Use"), "G");
    ASSERT_TRUE(f != nullptr && g != nullptr && f->stateMachine != nullptr && g->stateMachine != nullptr);
    ClassDef* machine = f->stateMachine->smClass;
    ASSERT_NE(machine, nullptr);
    const std::string name = SymbolName(machine->name);
    ASSERT_EQ(name.substr(0, 14), "orStateMachine");
    // Numbers go on from class to class in lower-case hexadecimal.
    const unsigned long number = std::strtoul(name.c_str() + 14, nullptr, 16);
    char next[40];
    std::snprintf(next, sizeof next, "orStateMachine%lx", number + 1);
    // F returns void and so makes a single class, with no enumerable beside it. G, the next
    // coroutine in the class, therefore gets the very next number.
    EXPECT_STREQ(SymbolName(g->stateMachine->smClass->name), next);
    EXPECT_EQ(checked.Class(name), machine);

    // The new body creates the machine and resumes it at once, so the statements before the first
    // wait still run during the call to F.
    EXPECT_EQ(Render(f->body), "{new " + name + ".Resume()}");
    ASSERT_NE(f->originalBody, nullptr);
    // In the kept source the first argument of Delay is null. The states pass "this" there
    // instead, which inside Resume is the machine, so the wait gets the object that has to go on
    // later.
    EXPECT_EQ(Render(f->originalBody), "{this.a(); Delay(null,p); this.a()}");
    std::vector<std::string> fields;
    for (const VariableDef* variable : machine->variables) fields.emplace_back(SymbolName(variable->name));
    EXPECT_EQ(fields, (std::vector<std::string>{"__state", "__this", "__p"}));
    FunctionDef* resume = Method(*machine, "Resume");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->virtualKind, 1);
    EXPECT_EQ(resume->returnType.kind, kTypeVoid);
    // F and the generated Resume share one StateMachine object, so either function leads to the
    // same states and class.
    EXPECT_EQ(resume->stateMachine, f->stateMachine);
    // Without cut constructs the switch is the whole stepping body.
    ASSERT_EQ(static_cast<BlockNode*>(resume->body)->statements.size(), 1u);
    EXPECT_EQ(static_cast<BlockNode*>(resume->body)->statements[0]->tag, kTagSwitchNode);

    // A walk of the function sees the source, not the states.
    bool sawSource = false;
    f->Visit(nullptr, [&](INode*, INode* node) {
        // "Delay(null,p)" can come from the source alone: in the states the same call reads
        // "Delay(this,__p)", so a match proves which of the two bodies was walked.
        if (node->tag == kTagFunctionCallNode && Render(node) == "Delay(null,p)") sawSource = true;
    });
    EXPECT_TRUE(sawSource);
}

TEST(StateMachines, CutConstructsDispatchInALoop) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void G(int p) { while (p > 0) { Delay(1); } } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* g = Method(*checked.Class("Use"), "G");
    ASSERT_TRUE(g != nullptr && g->stateMachine != nullptr);
    FunctionDef* resume = Method(*g->stateMachine->smClass, "Resume");
    ASSERT_NE(resume, nullptr);
    const auto& statements = static_cast<BlockNode*>(resume->body)->statements;
    ASSERT_EQ(statements.size(), 1u);
    ASSERT_EQ(statements[0]->tag, kTagForNode);
    const auto* loop = static_cast<const ForNode*>(statements[0]);
    // The loop has no condition. A state that sets __state and runs "continue" starts the next
    // pass, where the switch picks the new state without leaving Resume. A state that simply ends
    // falls out of the switch onto the break, which ends the loop. Without that break, an empty
    // last state would be dispatched forever.
    EXPECT_EQ(loop->condition, nullptr);
    ASSERT_EQ(loop->body->statements.size(), 2u);
    EXPECT_EQ(loop->body->statements[0]->tag, kTagSwitchNode);
    EXPECT_EQ(loop->body->statements[1]->tag, kTagBreakNode);
}

TEST(StateMachines, ALiteralCapturesTheMachineOnce) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class Use { void G(int p) { int x = 1; int y = 2; Delay(1);\n"
                                              "  Func<int> f = [x, y] { return x + y; }; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* g = Method(*checked.Class("Use"), "G");
    ASSERT_TRUE(g != nullptr && g->stateMachine != nullptr);
    // State 1 holds what follows Delay(1), here just the assignment of the literal to f.
    const BlockNode* state = g->stateMachine->states.at(1);
    ASSERT_EQ(state->statements.size(), 1u);
    const auto* assign = static_cast<const AssignNode*>(state->statements[0]);
    ASSERT_EQ(assign->value->tag, kTagFunctionNode);
    const auto* literal = static_cast<const FunctionNode*>(assign->value);
    // x and y live on as fields of the machine, so the two captures of the source shrink to one,
    // the machine itself under the name "this".
    ASSERT_EQ(literal->captures.size(), 1u);
    EXPECT_EQ(literal->captures[0]->name, kSymThis);
    // The closure was built again in its new place, around the machine.
    ASSERT_NE(literal->closureClass, nullptr);
    ASSERT_EQ(literal->closureClass->variables.size(), 1u);
    EXPECT_EQ(literal->closureClass->variables[0]->type->classDef, g->stateMachine->smClass);
}

TEST(StateMachines, GeneratedClassesAreNotRewrittenAgain) {
    OrlinCheckedUnit checked = CheckOrlinUnit("class orStateMachineX { void G() { Delay(1); } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* g = Method(*checked.Class("orStateMachineX"), "G");
    ASSERT_NE(g, nullptr);
    // The class name begins like that of a generated class, and that keeps it from being
    // rewritten: G is still recognised as a coroutine but gets no machine.
    EXPECT_EQ(g->isCoroutine, 1);
    EXPECT_EQ(g->stateMachine, nullptr);
}

// The unit brings its own enumeration classes, as the built-in library does.
constexpr const char* kEnumeration =
    "class Enumerator<T> { virtual bool MoveNext() { return false; } virtual void Reset() { }\n"
    "  virtual T Current { get => default(T); } }\n"
    "class Enumerable<T> { virtual Enumerator<T> GetEnumerator() { return null; } }\n";

// The language service checks a script again on every edit: each check
// names its generated classes as the last one did, so the names do not pile
// up in the symbol table, and no class is lost under another's name.
TEST(StateMachines, CheckingAgainNamesTheGeneratedClassesAsBefore) {
    const std::string source = std::string(kEnumeration) +
                               "class Use { Enumerable<int> A(int n) { yield return n; }\n"
                               "  void B() { Delay(1); } Enumerable<int> C() { yield return 3; } }";
    std::vector<std::string> first;
    size_t symbols = 0;
    // Each round's unit is destroyed before the next check begins, so the rounds share nothing but
    // what the process keeps, such as the symbol table.
    for (int round = 0; round < 3; ++round) {
        OrlinCheckedUnit checked = CheckOrlinUnit(source);
        ASSERT_EQ(Listed(checked.messages), "");
        std::vector<std::string> names;
        for (const char* name : {"A", "B", "C"}) {
            const StateMachine* machine = Method(*checked.Class("Use"), name)->stateMachine;
            ASSERT_NE(machine, nullptr) << name;
            names.emplace_back(SymbolName(machine->smClass->name));
            // B returns void and has no enumerable class, so the list gets two names for A, one
            // for B and two for C.
            if (machine->enumerableClass != nullptr) names.emplace_back(SymbolName(machine->enumerableClass->name));
        }
        // The 14-character prefix also matches the enumerable classes, whose names go on with "I".
        // Counting the classes themselves, and not just the names reached through A, B and C,
        // would show one that was lost or made twice.
        size_t generated = 0;
        for (const auto& made : checked.made)
            generated += std::string_view(SymbolName(made->name)).substr(0, 14) == "orStateMachine";
        EXPECT_EQ(generated, 5u);
        if (round == 0) {
            first = names;
            // One sequence numbers both kinds of class: A takes 1 and 2, B takes 3, C takes 4 and
            // 5. The numbers are written out, so the numbering must start at 1 for this check even
            // if other tests ran earlier in the process.
            EXPECT_EQ(names, (std::vector<std::string>{"orStateMachine1", "orStateMachineI2", "orStateMachine3",
                                                       "orStateMachine4", "orStateMachineI5"}));
        } else {
            EXPECT_EQ(names, first);
        }
        // The count is taken after the first round because that check may itself add names to the
        // table. The later rounds must leave it unchanged.
        if (round == 0) symbols = ProcessSymbolTable().Count();
        else EXPECT_EQ(ProcessSymbolTable().Count(), symbols);
    }
}

TEST(StateMachines, AnEnumerableYieldsThroughCurrent) {
    OrlinCheckedUnit checked =
        CheckOrlinUnit(std::string(kEnumeration) + "class Use { Enumerable<int> G(int n) { yield return n; yield return 2; } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* g = Method(*checked.Class("Use"), "G");
    ASSERT_TRUE(g != nullptr && g->stateMachine != nullptr);
    // A yield stores the next state, puts its value in current and returns true. For G(7), the
    // first MoveNext leaves 7 in current and the second leaves 2. The third reaches the empty
    // state 2 and answers false, as do later calls, since __state stays at 2.
    EXPECT_EQ(States(*g), "0: __state=1; current=__n; return true\n"
                          "1: __state=2; current=2; return true\n"
                          "2: \n");
    ClassDef* machine = g->stateMachine->smClass;
    ClassDef* enumerable = g->stateMachine->enumerableClass;
    ASSERT_TRUE(machine != nullptr && enumerable != nullptr);
    // The two classes of one coroutine take consecutive numbers.
    const unsigned long number = std::strtoul(SymbolName(machine->name) + 14, nullptr, 16);
    char expected[40];
    std::snprintf(expected, sizeof expected, "orStateMachineI%lx", number + 1);
    EXPECT_STREQ(SymbolName(enumerable->name), expected);
    // Unlike a void coroutine, calling G just returns a new enumerable and starts no stepping. The
    // yields run when an enumerator's MoveNext is called.
    EXPECT_EQ(Render(g->body), "{return new " + std::string(expected) + "}");
    FunctionDef* moveNext = Method(*machine, "MoveNext");
    ASSERT_NE(moveNext, nullptr);
    EXPECT_EQ(moveNext->returnType.kind, kTypeBool);
    // After the last state the stepping method answers false.
    EXPECT_EQ(Render(static_cast<BlockNode*>(moveNext->body)->statements.back()), "return false");
    EXPECT_NE(Method(*enumerable, "GetEnumerator"), nullptr);
    // The parameter fields, the receiver first, are copied into each new
    // state machine.
    ASSERT_EQ(enumerable->variables.size(), 2u);
    EXPECT_STREQ(SymbolName(enumerable->variables[0]->name), "__this");
    EXPECT_STREQ(SymbolName(enumerable->variables[1]->name), "__n");
}

TEST(StateMachines, ForeachOverAnEnumeratorBecomesAWhileOverMoveNext) {
    OrlinCheckedUnit checked =
        CheckOrlinUnit(std::string(kEnumeration) + "class Use { Enumerable<int> G(int n) { yield return n; } }\n"
                                                   "class Walk { void L(Use u) { for x in u.G(1) { Delay(x); } } }");
    ASSERT_EQ(Listed(checked.messages), "");
    FunctionDef* l = Method(*checked.Class("Walk"), "L");
    ASSERT_TRUE(l != nullptr && l->stateMachine != nullptr);
    // The enumerator is kept in the field __x_enum because it must outlast the wait in the loop
    // body. State 1 asks MoveNext and, on true, copies Current into __x and waits; state 3 resumes
    // and goes back to 1. On false, state 2 sets the enumerator to null and the coroutine ends.
    EXPECT_EQ(States(*l), "0: __x_enum=__u.G(1).GetEnumerator(); __state=1; continue\n"
                          "1: if __x_enum.MoveNext().Not() {__state=2; continue}; __x=__x_enum.Current; __state=3; "
                          "Delay(this,__x); return -\n"
                          "2: __x_enum=null\n"
                          "3: __state=1; continue\n");
}

} // namespace
