// The Orlin parser's shared decision tables stay bounded over many distinct
// scripts, are emptied only when no parse is under way, and emptying them
// changes no parse.

#include "orlin/analysis/CompileContext.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/PredictionCache.h"

#include "OrlinParser.h"
#include "tree/ParseTreeListener.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

size_t OrlinTableStates() {
    CompileContext context;
    OrlinParse parse("", context);
    return PredictionStates(*parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>());
}

// Statements of varied shapes: calls, indexing, casts and generic types
// whose look-ahead reads far, each new one teaching the tables new states.
std::string OrlinStatementText(uint32_t& seed, int depth) {
    static const char* const forms[] = {"f(%, %)", "a[%].b", "(%) * %", "new List<%>()", "% ? % : %",
                                        "x => %", "g<int>(%)", "[%, %]", "% ?? %", "!%", "\"${%}\""};
    seed = seed * 1103515245u + 12345u;
    std::string text = forms[(seed >> 16) % 11];
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%'))
        text.replace(at, 1, depth > 0 ? OrlinStatementText(seed, depth - 1) : std::to_string(seed % 7));
    return text;
}

std::string OrlinScriptText(uint32_t seed) {
    return "class C { void F() { var v = " + OrlinStatementText(seed, 2) + "; } }";
}

size_t ParseOrlinScript(const std::string& text) {
    CompileContext context;
    OrlinParse parse(text, context);
    parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    return PredictionStates(*parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>());
}

// A limit the test's scripts reach in a few dozen parses; the default one
// again afterwards.
constexpr size_t kTestStateLimit = 400;

class OrlinPredictionLimit : public ::testing::Test {
protected:
    void SetUp() override { SetOrlinPredictionLimit(kTestStateLimit); }
    void TearDown() override { SetOrlinPredictionLimit(kMaxOrlinPredictionStates); }
};

TEST_F(OrlinPredictionLimit, StaysBoundedOverManyDistinctScripts) {
    bool emptied = false;
    size_t before = 0;
    for (uint32_t variant = 0; variant < 1000 && !emptied; ++variant) {
        const size_t states = ParseOrlinScript(OrlinScriptText(variant));
        ASSERT_LE(states, kTestStateLimit) << "after script " << variant;
        emptied = states < before;
        before = states;
    }
    EXPECT_TRUE(emptied);
}

// Runs parses of its own from inside another parse, as a tree built while
// its unit parses may.
class InnerOrlinParses : public antlr4::tree::ParseTreeListener {
public:
    void enterEveryRule(antlr4::ParserRuleContext*) override {
        if (done) return;
        done = true;
        for (uint32_t variant = 0; variant < 200 && statesInside <= kTestStateLimit; ++variant)
            statesInside = ParseOrlinScript(OrlinScriptText(variant + 5000));
    }
    void exitEveryRule(antlr4::ParserRuleContext*) override {}
    void visitTerminal(antlr4::tree::TerminalNode*) override {}
    void visitErrorNode(antlr4::tree::ErrorNode*) override {}

    bool done = false;
    size_t statesInside = 0;
};

TEST_F(OrlinPredictionLimit, ParsesInsideAParseUnderWayLeaveTheTables) {
    CompileContext context;
    OrlinParse outer("class D { }", context);
    InnerOrlinParses inner;
    outer.Parser().addParseListener(&inner);
    outer.Run([](OrlinParser& p) { return p.compileUnit(); });
    outer.Parser().removeParseListener(&inner);
    EXPECT_GT(inner.statesInside, kTestStateLimit);
    EXPECT_LE(OrlinTableStates(), kTestStateLimit);
}

struct OrlinObserved {
    std::string tree;
    std::vector<std::string> errors;
    bool operator==(const OrlinObserved& other) const { return tree == other.tree && errors == other.errors; }
};

OrlinObserved ObserveOrlin(const std::string& text) {
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    OrlinObserved seen{root->toStringTree(&parse.Parser()), {}};
    for (const CompileErrorRecord& error : context.errors)
        seen.errors.push_back(error.message + "@" + std::to_string(error.firstToken));
    return seen;
}

void ClearOrlinTables() {
    CompileContext context;
    OrlinParse parse("", context);
    ClearPredictionsOver(*parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>(), 0);
}

TEST(OrlinPredictionCache, ParsesAreTheSameAfterAClear) {
    const std::vector<std::string> texts = {
        "class C<T> : B { int n = 0; int P { get; set; } void F(List<int> a) { a[0] += n * 2; } }",
        // SLL fails on the range after a sum; LL takes the statement whole.
        "class C { void F() { x = a + 1 ... n - 1; } }",
        "enum E { A = 1, B }\nclass C { void F() { switch n { case 1: g(); default: h(x => x + 1); } } }",
        "class C { void F() { if (a < b > c) { } } }",
        "class C { void F( { x = ; } }",
        "class { int }",
    };
    for (const std::string& text : texts) {
        const OrlinObserved learnt = ObserveOrlin(text);
        ClearOrlinTables();
        const OrlinObserved fresh = ObserveOrlin(text);
        EXPECT_TRUE(fresh == learnt) << text << "\n" << learnt.tree << "\n" << fresh.tree;
        EXPECT_TRUE(ObserveOrlin(text) == learnt) << text;
    }
}

} // namespace
