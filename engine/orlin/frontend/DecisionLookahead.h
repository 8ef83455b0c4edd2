#pragma once

// The runtime's first prediction at a decision makes the decision's start
// state: the closure of every path from the decision, and since such a
// prediction knows nothing of who called the rule, of every path through
// every place the rule is used, which from an expression or a type is most
// of the grammar. A left-recursive rule makes one for each precedence it is
// entered at. A process that parses once (a script tool's start, a short
// unit) pays that for nearly every decision it meets: an empty program's
// five took thirteen times the rest of its parse. Most predictions are
// decided by their first token alone, as one alternative can begin with it,
// or end the rule before a token that can follow the rule, and no other
// can. DecisionLookahead reads from the grammar, once, the tokens each
// alternative can begin with and those that can follow each rule, and
// answers such a prediction as the runtime's would.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace antlr4::atn {
class ATN;
class ATNState;
class Transition;
} // namespace antlr4::atn

class DecisionLookahead {
public:
    explicit DecisionLookahead(const antlr4::atn::ATN& atn);

    // The alternative (from 1) the runtime's prediction of the decision
    // gives when the token comes first, whatever comes after it; 0 when
    // the token alone does not tell.
    size_t Decide(size_t decision, size_t token) const;

    // EOF and every token type of a grammar with fewer than 127 of them.
    static constexpr size_t kSlots = 128;
    using Tokens = std::bitset<kSlots>;

    // What the paths from a place in a rule meet before their first token.
    struct Reach {
        Tokens first;
        // Some path leaves the rule without a token.
        bool toEnd = false;
        // A wildcard, a complement, or a rule that starts with itself.
        bool anyToken = false;
        // Some path passes a predicate of the rule itself.
        bool predicated = false;
    };

private:
    struct Alternative {
        Tokens tokens;
        bool anyToken = false;
        bool decides = false;
    };

    const Reach& FirstOfRule(size_t rule);
    Reach Walk(const antlr4::atn::Transition& start);
    Reach WalkFrom(antlr4::atn::ATNState* state);
    void Drain(Reach& reach, std::vector<antlr4::atn::ATNState*>& todo);
    void Step(const antlr4::atn::Transition& transition, Reach& reach,
              std::vector<antlr4::atn::ATNState*>& todo);
    void ReadFollows();
    std::vector<Alternative> ReadDecision(size_t decision);

    const antlr4::atn::ATN& atn;
    std::vector<Reach> firsts;
    // 0 unread, 1 being read, 2 read.
    std::vector<char> firstMarks;
    // By rule, the tokens that can follow it anywhere.
    std::vector<Reach> follows;
    std::vector<std::vector<Alternative>> decisions;
    std::deque<std::vector<uint32_t>> marks;
    size_t depth = 0;
    uint32_t walks = 0;
};
