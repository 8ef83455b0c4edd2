#pragma once

// What a process's predictions learn lives in the decision tables its
// parsers share (PredictionCache.h), and goes with the process. A fresh one
// (the script tool's run, a player's start) learns again the steps the same
// shapes of text always take, and each step it learns walks much of the
// grammar: a check of eight copies of 206 lines spent 22 ms on the first
// and 10 ms on the seven others. Prepared tables keep the steps that
// parses of chosen texts learnt, once, while the program is built: for each
// decision its start state (one per precedence for a left-recursive rule's
// loop), each state's steps on a token, and the alternative an accepting
// state predicts. A prediction walks them before the runtime's tables.
//
// The runtime's tables are a function of the grammar alone: the state a
// decision reaches after a run of tokens is the same whatever taught it,
// so an answer read here is the one the runtime's walk gives. Only what
// needs more than the tokens is left to the runtime, by a step the tables
// lack: the failure of a prediction (its recovery reads the rule's context)
// and, outside SLL mode, a state whose alternatives conflict (which the
// full context decides). An accepting state's predicates are the grammar's
// precedence predicates, weighed here against the parser's precedence as
// the runtime weighs them.
//
// Nothing here changes while parsers run: the tables are installed once,
// before the first parse, and stay (an emptying of the runtime's tables
// leaves them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace antlr4 {
class TokenStream;
namespace dfa {
class DFA;
}
} // namespace antlr4

// A decision's start; precedence -1 for a decision of one start.
struct PreparedStart {
    uint16_t decision;
    int16_t precedence;
    uint32_t state;
};

// A state that goes on has steps[first, first + count), by symbol; one
// that accepts predicts its alternative, or the first alternative whose
// predicate passes among predicates[first, first + count).
struct PreparedState {
    enum Kind : uint8_t { kGoesOn, kPredicts, kWeighsPredicates };
    uint32_t first;
    uint16_t count;
    uint16_t alternative;
    Kind kind;
    // The alternatives conflicted: SLL takes the first, other modes ask the
    // full context.
    bool conflicted;
};

// symbol: the token type + 1, 0 for EOF.
struct PreparedStep {
    uint16_t symbol;
    uint32_t target;
};

// The alternative when the parser's precedence is at most the level (a
// left-recursive rule's precedence predicate); level -1 always passes.
struct PreparedPredicate {
    int16_t level;
    uint16_t alternative;
};

// The tables as arrays, by start (decision, then precedence), state, step
// and predicate.
struct PreparedTables {
    std::vector<PreparedStart> starts;
    std::vector<PreparedState> states;
    std::vector<PreparedStep> steps;
    std::vector<PreparedPredicate> predicates;
};

class PreparedPredictions {
public:
    // Over arrays that outlive it (a program's embedded tables).
    PreparedPredictions(const PreparedStart* starts, size_t startCount, const PreparedState* states,
                        size_t stateCount, const PreparedStep* steps, const PreparedPredicate* predicates);
    // Over tables of its own.
    explicit PreparedPredictions(PreparedTables tables);
    PreparedPredictions(const PreparedPredictions&) = delete;
    PreparedPredictions& operator=(const PreparedPredictions&) = delete;

    // The alternative the runtime predicts at the decision, at the parser's
    // precedence, from the input's next tokens (the input is left where it
    // was), in SLL mode or not; 0 when the tables do not tell.
    size_t Predict(size_t decision, int precedence, antlr4::TokenStream& input, bool sll) const;

private:
    void IndexDecisions(size_t startCount);
    const PreparedState* Start(size_t decision, int precedence) const;
    const PreparedState* Step(const PreparedState& state, size_t symbol) const;
    size_t Weigh(const PreparedState& state, int precedence) const;

    PreparedTables own;
    const PreparedStart* starts;
    const PreparedState* states;
    size_t stateCount;
    const PreparedStep* steps;
    const PreparedPredicate* predicates;
    // By decision, its first start; the last entry ends the last decision's.
    std::vector<uint32_t> decisionStarts;
};

// What the decision tables hold now, by decision, precedence and then in
// the order of their steps' symbols, so that the same tables give the same
// arrays. A step to the error state is left out, and one to a state whose
// predicates are other than precedence predicates (the grammar has none).
PreparedTables LearntTables(const std::vector<antlr4::dfa::DFA>& decisions);

// Parses the texts in turn as compile units on emptied decision tables,
// without prepared tables, and gives what the tables learnt. The index of
// the first text with a syntax error, texts.size() when none had one. It
// empties the shared tables: no other parse may run meanwhile.
size_t LearnPredictions(const std::vector<std::string>& texts, PreparedTables& learnt);

// The tables as C++ source: four constexpr std::arrays, kPreparedStarts,
// kPreparedStates, kPreparedSteps and kPreparedPredicates, for a program to
// embed.
std::string PreparedTablesSource(const PreparedTables& tables);

// The tables every Orlin parse made after this call reads first; null for
// none. Call it before any parse starts, and keep the tables while parsers
// may run.
void UsePreparedOrlinPredictions(const PreparedPredictions* tables);
const PreparedPredictions* PreparedOrlinPredictions();
