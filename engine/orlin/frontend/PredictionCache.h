#pragma once

// A generated parser keeps what its predictions learn in tables that every
// parser of its grammar shares for the life of the process: a DFA per
// decision, and the prediction contexts its states hold. The runtime only
// ever adds to them, states for every new shape of look-ahead, so a process
// that keeps parsing text it does not control (the editor's language
// services after every edit, a fuzzer) grows them without bound. These
// empty a grammar's tables once they hold more states than a limit. What
// the tables hold only spares later predictions a walk of the grammar: the
// parses after a clear give the same tokens and trees, the first of them
// more slowly. (A lexer's tables need no limit: their states are sets of
// its grammar's states, whatever the text.) The prepared tables a program
// installs at its start (PreparedPredictions.h) are apart from these and
// stay.
//
// A clear frees states that a prediction under way may be reading: call it
// only while no parser of that grammar runs on any thread.

#include <cstddef>

namespace antlr4::atn {
class ParserATNSimulator;
} // namespace antlr4::atn

// The states in the tables the parser's simulator shares with its grammar's
// other parsers.
size_t PredictionStates(const antlr4::atn::ParserATNSimulator& simulator);

// Empties those tables and the shared contexts when they hold more than
// limit states; true when it did.
bool ClearPredictionsOver(antlr4::atn::ParserATNSimulator& simulator, size_t limit);
