// The names of the generated state-machine classes over many checks in one
// process, as the editor's language service checks a script on every edit:
// the names must not pile up in the process's symbol table, and a full
// table must stop the check with a message instead of naming classes -1.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StateMachine.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/RegisterEngineApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

VarNode* NamedVar(const std::string& text) {
    auto* node = new VarNode();
    node->name = InternSymbol(text);
    return node;
}

// void G<i>(int n) { Delay(n); }
FunctionDef* WaitingMethod(int index) {
    auto* method = new FunctionDef(SourceSpan(2, 2));
    method->name = InternSymbol("G" + std::to_string(index));
    method->returnType = VoidType;
    auto* param = new bpParam();
    param->name = InternSymbol("n");
    param->type = IntType;
    method->params.push_back(param);
    auto* wait = new FunctionCallNode();
    wait->callee = NamedVar("Delay");
    wait->args.push_back(NamedVar("n"));
    auto* body = new BlockNode();
    body->statements.push_back(wait);
    method->body = body;
    return method;
}

// One class of coroutines, as a fresh parse of the same script gives it.
CompileResult WaitingUnit(int coroutines) {
    RegisterEngineApi();
    CompileResult unit;
    auto* use = new ClassDef(SourceSpan(1, 3));
    use->name = InternSymbol("Use");
    for (int i = 0; i < coroutines; ++i) {
        FunctionDef* method = WaitingMethod(i);
        method->owner = use;
        use->methods.push_back(method);
    }
    unit.classes.push_back(use);
    return unit;
}

struct CheckedUnit {
    CompileResult unit;
    CompileContext context;
    std::vector<std::unique_ptr<ClassDef>> made;

    explicit CheckedUnit(int coroutines) : unit(WaitingUnit(coroutines)) {
        made = CheckUnitClasses(unit, context);
    }
    ~CheckedUnit() {
        // The made classes point into the unit.
        made.clear();
        unit.Clear();
    }
    std::set<std::string> MadeNames() const {
        std::set<std::string> names;
        for (const auto& found : made) names.insert(SymbolName(found->name));
        return names;
    }
};

std::string Messages(const CompileContext& context) {
    std::string text;
    for (const CompileErrorRecord& error : context.errors) text += error.message + "\n";
    return text;
}

} // namespace

TEST(StateMachineNames, RepeatedChecksReuseTheNamesAndFreeTheClasses) {
    std::set<std::string> firstNames;
    size_t symbols = 0;
    size_t classes = 0;
    for (int round = 0; round < 500; ++round) {
        {
            CheckedUnit checked(200);
            ASSERT_EQ(Messages(checked.context), "") << round;
            // Every coroutine's class has a name of its own, so none is lost
            // from the class table.
            ASSERT_EQ(checked.made.size(), 200u) << round;
            if (round == 0) {
                firstNames = checked.MadeNames();
                ASSERT_EQ(firstNames.size(), 200u);
                EXPECT_EQ(firstNames.count("orStateMachine1"), 1u);
                EXPECT_EQ(firstNames.count("orStateMachinec8"), 1u);
            } else {
                ASSERT_EQ(checked.MadeNames(), firstNames) << round;
            }
        }
        if (round == 0) {
            symbols = ProcessSymbolTable().Count();
            classes = ClassDef::LiveCount();
        } else {
            ASSERT_EQ(ProcessSymbolTable().Count(), symbols) << round;
            ASSERT_EQ(ClassDef::LiveCount(), classes) << round;
        }
    }
}

TEST(StateMachineNames, TwoLiveCompilationsNumberTheirClassesAlike) {
    CheckedUnit first(2);
    CheckedUnit second(2);
    EXPECT_EQ(first.MadeNames(), (std::set<std::string>{"orStateMachine1", "orStateMachine2"}));
    EXPECT_EQ(second.MadeNames(), first.MadeNames());
    // Each compilation resolves the names to its own classes.
    for (const auto& found : second.made) EXPECT_EQ(*second.context.classes.Find(found->name), found.get());
}

// In a child process: the test process's table must stay usable.
TEST(StateMachineNamesDeathTest, AFullSymbolTableIsACompileErrorAndBuildsNoClass) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CompileResult unit = WaitingUnit(1);
            CompileContext context;
            // Numbers far beyond any other check's, so that the names are new.
            context.generatedClassNumber = 0x7ff00000;
            SymbolTable& table = ProcessSymbolTable();
            for (int i = 0; table.Count() < SymbolTable::kMaxSymbols; ++i) table.Intern("filler" + std::to_string(i));
            const size_t classesBefore = ClassDef::LiveCount();
            std::vector<std::unique_ptr<ClassDef>> made = CheckUnitClasses(unit, context);
            const FunctionDef* method = unit.classes[0]->methods[0];
            const bool refused =
                Messages(context) ==
                    "Too many distinct names in scripts (at most 32768): orStateMachine7ff00001\n" &&
                made.empty() && method->stateMachine == nullptr && ClassDef::LiveCount() == classesBefore;
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
