#pragma once

// The parser's simulator with the steps of its predictions kept in plain
// arrays (DenseEdges.h). OrlinParse installs it; Forget drops what it kept,
// before a parse of its own starts (the shared tables may have been emptied
// since the last). A prediction whose decision has its start state does
// what the runtime's does, but for how it undoes its setting up: the
// runtime wraps that in a std::function, made and copied on the heap
// three times a prediction, which cost more than the prediction itself.
// And it walks the decision table itself while the steps it meets are
// learnt (Walk), handing anything else to the runtime's walk.
//
// A prediction is answered from its first token when that alone tells
// (DecisionLookahead.h), before any table is walked: cheaper than the walk,
// and a decision's start, or a step from it, is made only for a prediction
// that needs it. Then from the prepared tables the program installed
// (PreparedPredictions.h), whose steps it need not learn. A left-recursive
// rule's start for a new precedence filters the closure made for an earlier
// one, where the runtime would make the same closure again first.
//
// A step to learn walks the grammar from each configuration without a
// token (closure_, closureCheckingStopState). The runtime's walk tells a
// rule's end and a transition's kind by dynamic_cast, three times for each
// transition it follows: with the string compares the casts make, over a
// quarter of the instructions of a fresh process's check of 200 lines. The
// walk here is the runtime's, step for step, with the kinds the grammar's
// states and transitions carry. And whether a new state's alternatives
// conflict for good is the runtime's test (SllConflictEnds), without its
// maps of 2,048-bit sets: a seventh of a cold check of unseen text.

#include "orlin/frontend/DecisionLookahead.h"
#include "orlin/frontend/DenseEdges.h"
#include "orlin/frontend/PreparedPredictions.h"

#include "atn/ParserATNSimulator.h"

#include <memory>
#include <vector>

class OrlinParserSimulator : public antlr4::atn::ParserATNSimulator {
public:
    // Shares the decision tables of the simulator it replaces.
    OrlinParserSimulator(antlr4::Parser& parser, antlr4::atn::ParserATNSimulator& replaced);

    void Forget();

    size_t adaptivePredict(antlr4::TokenStream* input, size_t decision,
                           antlr4::ParserRuleContext* outerContext) override;

protected:
    antlr4::dfa::DFAState* getExistingTargetState(antlr4::dfa::DFAState* previous, size_t t) override;
    antlr4::dfa::DFAState* computeTargetState(antlr4::dfa::DFA& dfa, antlr4::dfa::DFAState* previous,
                                              size_t t) override;
    void closureCheckingStopState(const std::shared_ptr<antlr4::atn::ATNConfig>& config,
                                  antlr4::atn::ATNConfigSet* configs,
                                  antlr4::atn::ATNConfig::Set& closureBusy, bool collectPredicates,
                                  bool fullCtx, int depth, bool treatEofAsEpsilon) override;
    void closure_(const std::shared_ptr<antlr4::atn::ATNConfig>& config, antlr4::atn::ATNConfigSet* configs,
                  antlr4::atn::ATNConfig::Set& closureBusy, bool collectPredicates, bool fullCtx, int depth,
                  bool treatEofAsEpsilon) override;

private:
    size_t Walk(antlr4::dfa::DFA& dfa, antlr4::dfa::DFAState* start, antlr4::TokenStream& input,
                antlr4::ParserRuleContext* outerContext);
    size_t Decided(antlr4::dfa::DFAState& state, antlr4::TokenStream& input, antlr4::ParserRuleContext* outerContext);
    void SeeStart(const antlr4::dfa::DFA& dfa);
    antlr4::dfa::DFAState* PrecedenceStart(antlr4::dfa::DFA& dfa, antlr4::ParserRuleContext* outerContext);

    const DecisionLookahead& lookahead;
    // Read before the runtime's tables; null for none.
    const PreparedPredictions* prepared;

    // Token types 1 to 117 and EOF.
    DenseEdges<119> steps;
    // By decision, the start state this parse last saw made.
    std::vector<antlr4::dfa::DFAState*> seenStarts;
};

// Replaces the parser's simulator with an OrlinParserSimulator, which the
// parser deletes with itself; the prediction mode stays.
OrlinParserSimulator& UseOrlinParserSimulator(antlr4::Parser& parser);
