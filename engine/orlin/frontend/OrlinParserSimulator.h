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
// that needs it. A left-recursive rule's start for a new
// precedence filters the closure made for an earlier one, where the
// runtime would make the same closure again first.

#include "orlin/frontend/DecisionLookahead.h"
#include "orlin/frontend/DenseEdges.h"

#include "atn/ParserATNSimulator.h"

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

private:
    size_t Walk(antlr4::dfa::DFA& dfa, antlr4::dfa::DFAState* start, antlr4::TokenStream& input,
                antlr4::ParserRuleContext* outerContext);
    size_t Decided(antlr4::dfa::DFAState& state, antlr4::TokenStream& input, antlr4::ParserRuleContext* outerContext);
    void SeeStart(const antlr4::dfa::DFA& dfa);
    antlr4::dfa::DFAState* PrecedenceStart(antlr4::dfa::DFA& dfa, antlr4::ParserRuleContext* outerContext);

    const DecisionLookahead& lookahead;

    // Token types 1 to 117 and EOF.
    DenseEdges<119> steps;
    // By decision, the start state this parse last saw made.
    std::vector<antlr4::dfa::DFAState*> seenStarts;
};

// Replaces the parser's simulator with an OrlinParserSimulator, which the
// parser deletes with itself; the prediction mode stays.
OrlinParserSimulator& UseOrlinParserSimulator(antlr4::Parser& parser);
