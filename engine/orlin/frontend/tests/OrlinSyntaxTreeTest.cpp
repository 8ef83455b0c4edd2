// The entry from text to syntax tree: with and without syntax errors, a
// build that fails half-way (freed, reported), the symbol table's limit and
// builds on two threads.

#include "TreeTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tree_test;

TEST(SyntaxTreeEntry, AUnitGivesItsDeclarations) {
    RegisterEngineApi();
    CompileContext context;
    std::optional<CompileResult> unit = BuildSyntaxTree("class A { } enum E { X }", OrlinUnitRule::CompileUnit, context);
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(unit->classes.size(), 1u);
    EXPECT_EQ(unit->enums.size(), 1u);
    EXPECT_TRUE(context.errors.empty());
}

TEST(SyntaxTreeEntry, AStatementListGivesItsBlock) {
    CompileContext context;
    std::optional<CompileResult> unit = BuildSyntaxTree("x += 1; f();", OrlinUnitRule::BlockEof, context);
    ASSERT_TRUE(unit.has_value());
    ASSERT_NE(unit->block, nullptr);
    EXPECT_EQ(Shape(unit->block), "{ x.AddAssign(1); f(); }");
}

TEST(SyntaxTreeEntry, SyntaxErrorsGiveNoTreeUnlessAsked) {
    CompileContext loading;
    EXPECT_FALSE(BuildSyntaxTree("class A { int x }", OrlinUnitRule::CompileUnit, loading).has_value());
    ASSERT_FALSE(loading.errors.empty());
    EXPECT_EQ(loading.errors[0].level, 0);
    CompileContext editing;
    std::optional<CompileResult> partial =
        BuildSyntaxTree("class A { int x }", OrlinUnitRule::CompileUnit, editing, OnSyntaxErrors::BuildTree);
    ASSERT_TRUE(partial.has_value());
    ASSERT_EQ(partial->classes.size(), 1u);
    EXPECT_FALSE(editing.errors.empty());
}

// Holes the parser's recovery leaves: null nodes and the type {10}, no crash.
TEST(SyntaxTreeEntry, PartialTreesHaveHolesNotCrashes) {
    struct Case {
        const char* text;
        const char* shape;
    };
    const Case cases[] = {
        {"y = x is;", "y = (x is )"},
        {"y = x as ;", "y = (x as )"},
        {"y = a + ;", "y = a.Add(_)"},
        {"if { }", "<tag 26>"},
    };
    for (const Case& c : cases) {
        CompileContext context;
        std::optional<CompileResult> unit =
            BuildSyntaxTree(c.text, OrlinUnitRule::BlockEof, context, OnSyntaxErrors::BuildTree);
        ASSERT_TRUE(unit.has_value()) << c.text;
        ASSERT_NE(unit->block, nullptr) << c.text;
        const auto* block = As<BlockNode>(unit->block);
        ASSERT_FALSE(block->statements.empty()) << c.text;
        EXPECT_EQ(Shape(block->statements[0]), c.shape) << c.text;
    }
}

TEST(SyntaxTreeEntry, AMissingTestedTypeIsTypeTen) {
    CompileContext context;
    std::optional<CompileResult> unit =
        BuildSyntaxTree("y = x is;", OrlinUnitRule::BlockEof, context, OnSyntaxErrors::BuildTree);
    ASSERT_TRUE(unit.has_value());
    const auto* assign = As<AssignNode>(As<BlockNode>(unit->block)->statements.at(0));
    ASSERT_NE(assign, nullptr);
    const auto* test = As<IsNode>(assign->value);
    ASSERT_NE(test, nullptr);
    ASSERT_NE(test->type, nullptr);
    EXPECT_EQ(test->type->kind, kTypeEnum);
    EXPECT_EQ(test->type->name, 0);
}

namespace {

// Gives a wrong kind for every argument list, so the strict take of a call
// throws in the middle of a build.
class WrongArgumentsCreator : public OrlinTreeCreator {
public:
    antlrcpp::Any visitExplist(OrlinParser::ExplistContext*) override { return antlrcpp::Any(0L); }
};

} // namespace

// Everything built before the throw (a class, its fields, a method) is freed;
// the leak check of the test run would report anything left.
TEST(SyntaxTreeEntry, AFailedStrictTakeFreesWhatWasBuiltAndReports) {
    RegisterEngineApi();
    CompileContext context;
    OrlinParse parse("class A { int x = 1; void f() { g(); } } class B { void h() { k(1, \"s\"); } }", context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    ASSERT_FALSE(parse.HasErrors());
    WrongArgumentsCreator creator;
    antlrcpp::Any result = BuildTreeOf(root, context, creator);
    EXPECT_TRUE(result.isNull());
    ASSERT_EQ(context.errors.size(), 1u);
    EXPECT_EQ(context.errors[0].level, 0);
    EXPECT_NE(context.errors[0].message.find("could not be built"), std::string::npos) << context.errors[0].message;
}

// The table holds 32768 names; the next new one is refused, and the build
// that needed it gives no tree, only a message. Run in a child process: the
// full table would refuse every later test's names.
TEST(SyntaxTreeEntryDeathTest, TheNameAfterTheLastIdIsAClearError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; ProcessSymbolTable().Count() < SymbolTable::kMaxSymbols; ++i)
                InternSymbol("filler" + std::to_string(i));
            const bool last = InternSymbol("filler0") >= 0;
            CompileContext context;
            std::optional<CompileResult> unit =
                BuildSyntaxTree("class NeverSeenBefore { }", OrlinUnitRule::CompileUnit, context);
            const bool reported = context.errors.size() == 1 &&
                                  context.errors[0].message.find("distinct names") != std::string::npos;
            std::exit(last && !unit.has_value() && reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The builds share the symbol table and the types-at-tokens table; the tree
// lock keeps them apart (the ThreadSanitizer run checks it).
TEST(SyntaxTreeEntry, TreesBuiltOnTwoThreadsShareTheTablesSafely) {
    RegisterEngineApi();
    auto build = [](int thread, bool& right) {
        right = true;
        for (int i = 0; i < 40; ++i) {
            const std::string name = "T" + std::to_string(thread) + "x" + std::to_string(i);
            const std::string text = "class " + name + " { " + name + "[] items; int f(int a) { return a + " +
                                     std::to_string(i) + "; } }";
            CompileContext context;
            std::optional<CompileResult> unit = BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context);
            right = right && unit.has_value() && unit->classes.size() == 1 &&
                    std::string(SymbolName(unit->classes[0]->name)) == name;
        }
    };
    bool first = false, second = false;
    std::thread a(build, 1, std::ref(first));
    std::thread b(build, 2, std::ref(second));
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}
