#pragma once

// The lexer's simulator with one shortcut: a character that no token of the
// lexer's mode can begin with is refused at once, with the error and the
// dropped character the runtime's lexer gives after its match fails, but
// without the exception it throws and catches for that. A text of bad bytes
// (a binary file opened as a script, a fuzzer's input) has such an error
// every few characters, and each throw through the lexer's frames cost more
// than the rest of its error. Which characters may begin a token is read
// once from the grammar: those a transition reads from the states that a
// mode's start reaches without reading, predicates taken as true, so the
// shortcut never refuses a character the full match could take.
//
// And a mode whose tokens begin with a predicate (inside a string, where
// REGULAR_STRING_INSIDE and its kin ask whether the string is verbatim) gets
// no start state in the runtime's decision table, since the start depends on
// the predicates: the runtime walks the mode's whole start again for every
// token. Those predicates read whether the string is verbatim and nothing
// else, so the start is kept here for each of the two answers. The other
// modes' starts are kept here too: the table's own start is shared between
// threads without a lock.
//
// The runtime keeps no step that a predicate decided either: past a '/', the
// REGEX rule's predicate stands before each further character up to the end
// of the line, and in a string the verbatim ones before each character, so
// the runtime walks the lexer grammar for every character after a division
// and every character of a string. Each predicate reads one answer that stays
// the same for the whole token (whether a regular expression may start here,
// whether the string is verbatim), so those steps are kept here by mode and
// answer. And the steps it looks up are kept in plain arrays (DenseEdges.h).
// What is kept is the thread's, for every lexer it makes after: a compile
// makes a lexer of its own, which had walked the grammar again for every
// step a predicate decides. Kept per thread, no lock is needed; the tables'
// states live until the tables are emptied, which ClearOrlinLexerTables
// (or clearDFA on a lexer's OrlinLexerSimulator) does, dropping what every
// thread kept. Nothing else may empty them.
//
// The runtime's match holds its input's mark in a std::function, its
// actions' executor the seek back the same way, and the executor tells an
// indexed action apart by dynamic_cast: allocations and a cast for every
// token a rule acts on (every space and comment skipped). The match, its
// accept and the actions run here as the runtime's do, without them.
//     UseOrlinLexerSimulator(lexer);

#include "orlin/frontend/DenseEdges.h"

#include "atn/LexerATNSimulator.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <cstddef>
#include <unordered_map>
#include <vector>

class OrlinLexer;

class OrlinLexerSimulator final : public antlr4::atn::LexerATNSimulator {
public:
    // The ASCII characters (the lexer reads stand-ins for the others) that
    // some token of a mode may begin with, by mode.
    using TokenStarts = std::vector<std::bitset<128>>;

    // Shares the decision tables of the simulator it replaces.
    OrlinLexerSimulator(antlr4::Lexer& lexer, antlr4::atn::LexerATNSimulator& replaced,
                        const TokenStarts& starts);

    void clearDFA() override;
    size_t match(antlr4::CharStream* input, size_t mode) override;
    size_t matchATN(antlr4::CharStream* input) override;
    size_t execATN(antlr4::CharStream* input, antlr4::dfa::DFAState* start) override;
    antlr4::dfa::DFAState* getExistingTargetState(antlr4::dfa::DFAState* state, size_t t) override;
    antlr4::dfa::DFAState* computeTargetState(antlr4::CharStream* input, antlr4::dfa::DFAState* state,
                                              size_t t) override;
    void captureSimState(antlr4::CharStream* input, antlr4::dfa::DFAState* state) override;
    size_t failOrAccept(antlr4::CharStream* input, antlr4::atn::ATNConfigSet* reach, size_t t) override;

    static TokenStarts ReadTokenStarts(const antlr4::atn::ATN& atn);

    // What a thread keeps of the tables.
    struct KeptSteps {
        // The tables' emptyings this was kept after.
        uint64_t generation = 0;
        // The start state of each mode, by mode and by whether the string
        // is verbatim; null until first needed.
        std::vector<std::array<antlr4::dfa::DFAState*, 2>> modeStarts;
        // The steps looked up, by mode; the runtime's tables keep the steps
        // for ASCII only. And those it does not keep, by its predicates'
        // answer and by mode.
        DenseEdges<128> foundSteps;
        std::array<DenseEdges<128>, 2> decidedSteps;
        // The actions of each accepting state met (its executor gives them
        // only as a copy), held by the state's executor.
        std::unordered_map<const antlr4::dfa::DFAState*, std::vector<antlr4::atn::LexerAction*>> actions;
    };

private:
    // Where the walk last stood in an accepting state; the runtime's own
    // record of it is closed to a class derived from its simulator.
    struct Accepted {
        size_t index = 0;
        size_t line = 0;
        size_t charPos = 0;
        antlr4::dfa::DFAState* state = nullptr;
    };

    // The runtime's consume of the character c the walk has just read.
    void Consume(antlr4::CharStream& input, size_t c);
    const std::vector<antlr4::atn::LexerAction*>& ActionsOf(const antlr4::dfa::DFAState& state);
    void RunActions(const std::vector<antlr4::atn::LexerAction*>& actions, antlr4::CharStream& input);

    Accepted accepted;

    const TokenStarts& starts;
    KeptSteps& kept;
};

// Replaces the lexer's simulator with an OrlinLexerSimulator, which the
// lexer deletes with itself.
void UseOrlinLexerSimulator(OrlinLexer& lexer);

// Empties the grammar's lexer tables (as a benchmark does to time a cold
// parse), and what every thread kept of them.
void ClearOrlinLexerTables(OrlinLexer& lexer);
