// A prediction answered from its first token gives the runtime's own
// alternative, over every script the project keeps, with and without the
// full context, and over the same scripts cut short or missing a
// character; and parses that start on emptied tables, where those answers
// and the starts for new precedences are taken, build the runtime's trees.

#include "orlin/frontend/DecisionLookahead.h"
#include "orlin/frontend/PredictionCache.h"

#include "OrlinTestSupport.h"
#include "PredictionScripts.h"
#include "platform/tests/LogCapture.h"

#include "atn/ParserATNSimulator.h"
#include "atn/PredictionMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orlin_corpus;

} // namespace

TEST(DecisionLookahead, AnswersWhatTheRuntimePredicts) {
    static const DecisionLookahead lookahead(PlainParser("").parser.getATN());
    const size_t answered = ExpectTheRuntimesAnswers([](size_t decision, antlr4::TokenStream& input, int, bool) {
        return lookahead.Decide(decision, input.LA(1));
    });
    // Most predictions of a script are decided by their first token.
    EXPECT_GT(answered, 1000u);
}

TEST(DecisionLookahead, LeavesToTheRuntimeWhatTheFirstTokenCannotTell) {
    PlainParser plain("");
    const DecisionLookahead lookahead(plain.parser.getATN());
    const size_t decisions = plain.parser.getATN().decisionToState.size();
    // EOF, a type past the grammar's and a decision it does not have.
    for (size_t decision = 0; decision < decisions; ++decision) {
        EXPECT_EQ(lookahead.Decide(decision, antlr4::Token::EOF), 0u) << decision;
        EXPECT_EQ(lookahead.Decide(decision, DecisionLookahead::kSlots), 0u) << decision;
    }
    EXPECT_EQ(lookahead.Decide(decisions, OrlinLexer::NAME), 0u);
}

TEST(DecisionLookahead, ParsesOnEmptiedTablesBuildTheRuntimesTrees) {
    LogCapture log;
    for (const Script& script : Scripts()) {
        if (!orlin_test::Parses(script.text, script.rule)) continue;
        CompileContext context;
        OrlinParse parse(script.text, context);
        ClearPredictionsOver(*parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>(), 0);
        antlr4::ParserRuleContext* tree = parse.Run(script.rule);
        ASSERT_NE(tree, nullptr) << script.name;
        EXPECT_EQ(tree->toStringTree(&parse.Parser()), PlainTree(script)) << script.name;
        EXPECT_TRUE(context.errors.empty()) << script.name;
    }
}
