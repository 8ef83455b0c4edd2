// Prepared tables learnt from the library's and the demo's scripts, as the
// script tool's are: each answer they give is the runtime's, in SLL and LL
// mode, over every script the project keeps and the same scripts damaged;
// parses that read them build the trees and give the messages of parses on
// emptied tables; and the same texts teach the same tables.

#include "orlin/frontend/PreparedPredictions.h"
#include "orlin/frontend/PredictionCache.h"

#include "OrlinTestSupport.h"
#include "PredictionScripts.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orlin_corpus;

std::vector<std::string> LibraryAndDemoTexts() {
    std::vector<std::string> texts;
    for (const Script& script : LibraryAndDemoScripts())
        texts.push_back(script.text);
    return texts;
}

const PreparedPredictions& Learnt() {
    static const PreparedPredictions tables = [] {
        PreparedTables learnt;
        EXPECT_EQ(LearnPredictions(LibraryAndDemoTexts(), learnt), LibraryAndDemoScripts().size());
        return PreparedPredictions(std::move(learnt));
    }();
    return tables;
}

// The tables every parse made in its scope reads.
class UsingTables {
public:
    explicit UsingTables(const PreparedPredictions* tables) { UsePreparedOrlinPredictions(tables); }
    ~UsingTables() { UsePreparedOrlinPredictions(nullptr); }
    UsingTables(const UsingTables&) = delete;
    UsingTables& operator=(const UsingTables&) = delete;
};

struct Parsed {
    std::string tree;
    std::vector<std::string> messages;
    // What the shared tables learnt.
    size_t states = 0;
};

// The text parsed as the programs parse it, on emptied tables.
Parsed ParseOnEmptiedTables(const std::string& text) {
    CompileContext context;
    OrlinParse parse(text, context);
    auto& simulator = *parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>();
    ClearPredictionsOver(simulator, 0);
    antlr4::ParserRuleContext* tree = parse.Run(orlin_test::CompileUnitRule());
    return {tree->toStringTree(&parse.Parser()), orlin_test::MessagesOf(context),
            PredictionStates(simulator)};
}

} // namespace

TEST(PreparedPredictions, AnswersWhatTheRuntimePredicts) {
    const PreparedPredictions& tables = Learnt();
    const Answer prepared = [&](size_t decision, antlr4::TokenStream& input, int precedence, bool sll) {
        return tables.Predict(decision, precedence, input, sll);
    };
    const size_t answered = ExpectTheRuntimesAnswers(prepared);
    // Every prediction of the learnt scripts that the first token does not
    // settle, and more of the others.
    EXPECT_GT(answered, 10000u);
}

TEST(PreparedPredictions, ParsesWithTheTablesGiveTheTreesAndMessagesOfEmptiedOnes) {
    LogCapture log;
    struct Case {
        std::string name;
        std::string text;
        // Learnt from: nothing for the tables to learn.
        bool learnt;
    };
    std::vector<Case> cases;
    for (const Script& script : LibraryAndDemoScripts())
        cases.push_back({script.name, script.text, true});
    const std::string& list = LibraryAndDemoScripts().front().text;
    cases.push_back({"a unit cut short", list.substr(0, list.size() / 2), false});
    cases.push_back({"a syntax error",
                     "class Broken { void Run() { int x = ; List<int> y = new List<int>(); } }", false});
    cases.push_back({"nested generics",
                     "class Nest<T> { Map<string, List<Map<int, T[]>>> deep;\n"
                     "    List<List<int>> Grid(Map<string, List<int>> m) { var g = new List<List<int>>();\n"
                     "        bool b = a < b && c > d; g.Add(m.Get<List<int>>(\"k\")); return g; } }",
                     false});
    cases.push_back(
        {"a behaviour",
         "class Hop : ObjectBehaviour { float t = 0.0; Hop(Object o, int id) : ObjectBehaviour(null, id) {}\n"
         "    override void Update(float delta) { t += delta * 2.0; if (t > 1.0 || t < -1.0) { t = 0.0; }\n"
         "        for (int i = 0; i < 3; i++) { Debug.Print(\"hop ${i|d} at ${t|.1f}\"); } } }",
         false});
    for (const Case& test : cases) {
        const Parsed plain = ParseOnEmptiedTables(test.text);
        Parsed prepared;
        {
            const UsingTables using_(&Learnt());
            prepared = ParseOnEmptiedTables(test.text);
        }
        EXPECT_EQ(prepared.tree, plain.tree) << test.name;
        EXPECT_EQ(prepared.messages, plain.messages) << test.name;
        if (test.learnt)
            EXPECT_EQ(prepared.states, 0u) << test.name << " learnt " << plain.states << " without";
        else
            EXPECT_LE(prepared.states, plain.states) << test.name;
    }
}

TEST(PreparedPredictions, TheSameTextsTeachTheSameTables) {
    PreparedTables first, second;
    ASSERT_EQ(LearnPredictions(LibraryAndDemoTexts(), first), LibraryAndDemoScripts().size());
    // Whatever the process parsed between.
    EXPECT_TRUE(orlin_test::Parses("class Other { int F(int a) { return a * (a + 1) - F(a - 1); } }"));
    ASSERT_EQ(LearnPredictions(LibraryAndDemoTexts(), second), LibraryAndDemoScripts().size());
    EXPECT_FALSE(first.states.empty());
    EXPECT_EQ(PreparedTablesSource(first), PreparedTablesSource(second));
}

TEST(PreparedPredictions, LearningNamesTheFirstTextWithASyntaxError) {
    LogCapture log;
    PreparedTables learnt;
    EXPECT_EQ(LearnPredictions({"class A { }", "class B { int x = ; }", "class { }"}, learnt), 1u);
    EXPECT_EQ(LearnPredictions({}, learnt), 0u);
}
