#include "orlin/frontend/PredictionCache.h"

#include "atn/ParserATNSimulator.h"
#include "dfa/DFA.h"

size_t PredictionStates(const antlr4::atn::ParserATNSimulator& simulator) {
    size_t states = 0;
    for (const antlr4::dfa::DFA& decision : simulator.decisionToDFA) states += decision.states.size();
    return states;
}

// clearDFA gives every decision a new, empty DFA; the contexts the old
// states held live on in the shared cache until it is emptied too.
bool ClearPredictionsOver(antlr4::atn::ParserATNSimulator& simulator, size_t limit) {
    if (PredictionStates(simulator) <= limit) return false;
    simulator.clearDFA();
    simulator.getSharedContextCache().clear();
    return true;
}
