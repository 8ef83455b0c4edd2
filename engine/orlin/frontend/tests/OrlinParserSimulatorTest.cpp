// The parser's simulator learns a new step with a closure walk and a
// conflict test of its own: over every script the project keeps and the
// same scripts damaged, in SLL and LL mode, each state it learns is one the
// runtime's simulator learns from the same parses, with the same
// prediction, conflict and predicates, and the trees are the runtime's.

#include "orlin/frontend/OrlinParserSimulator.h"
#include "orlin/frontend/PreparedPredictions.h"

#include "OrlinTestSupport.h"
#include "PredictionScripts.h"

#include "atn/ATN.h"
#include "atn/ATNConfigSet.h"
#include "atn/PredictionContext.h"
#include "dfa/DFA.h"
#include "dfa/DFAState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orlin_corpus;

// Decision tables of the test's own, apart from the grammar's shared ones.
struct OwnTables {
    explicit OwnTables(const antlr4::atn::ATN& atn) {
        for (size_t decision = 0; decision < atn.getNumberOfDecisions(); ++decision)
            decisions.emplace_back(atn.getDecisionState(decision), decision);
    }
    std::vector<antlr4::dfa::DFA> decisions;
    antlr4::atn::PredictionContextCache contexts;
};

// The script's tree, parsed over the tables by the runtime's simulator or
// by ours.
std::string TreeOver(OwnTables& tables, const Script& script, antlr4::atn::PredictionMode mode, bool ours) {
    PlainParser plain(script.text);
    plain.parser.setInterpreter(new antlr4::atn::ParserATNSimulator(&plain.parser, plain.parser.getATN(),
                                                                    tables.decisions, tables.contexts));
    if (ours) UseOrlinParserSimulator(plain.parser);
    plain.parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(mode);
    return script.rule(plain.parser)->toStringTree(&plain.parser);
}

} // namespace

TEST(OrlinParserSimulator, LearnsTheRuntimesStatesAndBuildsItsTrees) {
    UsePreparedOrlinPredictions(nullptr);
    const antlr4::atn::ATN& atn = PlainParser("").parser.getATN();
    OwnTables runtime(atn), ours(atn);
    for (const Script& script : ScriptsAndDamage()) {
        for (const antlr4::atn::PredictionMode mode :
             {antlr4::atn::PredictionMode::SLL, antlr4::atn::PredictionMode::LL}) {
            EXPECT_EQ(TreeOver(ours, script, mode, true), TreeOver(runtime, script, mode, false))
                << script.name << (mode == antlr4::atn::PredictionMode::SLL ? " (SLL)" : " (LL)");
        }
    }
    size_t states = 0;
    for (size_t decision = 0; decision < ours.decisions.size(); ++decision) {
        const auto& known = runtime.decisions[decision].states;
        for (antlr4::dfa::DFAState* state : ours.decisions[decision].states) {
            ++states;
            const auto found = known.find(state);
            ASSERT_NE(found, known.end()) << "decision " << decision << ": " << state->toString();
            EXPECT_EQ((*found)->isAcceptState, state->isAcceptState) << "decision " << decision;
            EXPECT_EQ((*found)->prediction, state->prediction) << "decision " << decision;
            EXPECT_EQ((*found)->requiresFullContext, state->requiresFullContext) << "decision " << decision;
            EXPECT_EQ((*found)->configs->conflictingAlts, state->configs->conflictingAlts) << "decision " << decision;
            EXPECT_EQ((*found)->predicates.size(), state->predicates.size()) << "decision " << decision;
        }
    }
    // The first token settles most predictions; the rest learn.
    EXPECT_GT(states, 500u);
}
