#include "orlin/frontend/OrlinParserSimulator.h"

#include "Parser.h"
#include "Token.h"
#include "dfa/DFA.h"
#include "dfa/DFAState.h"

OrlinParserSimulator::OrlinParserSimulator(antlr4::Parser& parser, antlr4::atn::ParserATNSimulator& replaced)
    : antlr4::atn::ParserATNSimulator(&parser, parser.getATN(), replaced.decisionToDFA,
                                      replaced.getSharedContextCache()) {
    setPredictionMode(replaced.getPredictionMode());
}

antlr4::dfa::DFAState* OrlinParserSimulator::getExistingTargetState(antlr4::dfa::DFAState* previous, size_t t) {
    // EOF (-1) comes first.
    const size_t index = t + 1;
    if (_dfa == nullptr || previous->stateNumber < 0)
        return antlr4::atn::ParserATNSimulator::getExistingTargetState(previous, t);
    return steps.Find(static_cast<size_t>(_dfa->decision), static_cast<size_t>(previous->stateNumber), index,
                      [&] { return antlr4::atn::ParserATNSimulator::getExistingTargetState(previous, t); });
}

OrlinParserSimulator& UseOrlinParserSimulator(antlr4::Parser& parser) {
    auto* replaced = parser.getInterpreter<antlr4::atn::ParserATNSimulator>();
    auto* made = new OrlinParserSimulator(parser, *replaced);
    parser.setInterpreter(made);
    return *made;
}
