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
// else, so the start is kept here for each of the two answers.
//     UseOrlinLexerSimulator(lexer);

#include "atn/LexerATNSimulator.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

class OrlinLexer;

class OrlinLexerSimulator : public antlr4::atn::LexerATNSimulator {
public:
    // The ASCII characters (the lexer reads stand-ins for the others) that
    // some token of a mode may begin with, by mode.
    using TokenStarts = std::vector<std::bitset<128>>;

    // Shares the decision tables of the simulator it replaces.
    OrlinLexerSimulator(antlr4::Lexer& lexer, antlr4::atn::LexerATNSimulator& replaced,
                        const TokenStarts& starts);

    size_t match(antlr4::CharStream* input, size_t mode) override;
    size_t matchATN(antlr4::CharStream* input) override;

    static TokenStarts ReadTokenStarts(const antlr4::atn::ATN& atn);

private:
    const TokenStarts& starts;
    // The start state of a predicated mode, by mode and by whether the
    // string is verbatim; null until first needed. The states belong to the
    // lexer's decision tables, which nothing empties (only the parser's are
    // bounded).
    std::vector<std::array<antlr4::dfa::DFAState*, 2>> predicatedStarts;
};

// Replaces the lexer's simulator with an OrlinLexerSimulator, which the
// lexer deletes with itself.
void UseOrlinLexerSimulator(OrlinLexer& lexer);
