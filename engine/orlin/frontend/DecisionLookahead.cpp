#include "orlin/frontend/DecisionLookahead.h"

#include "Token.h"
#include "atn/ATN.h"
#include "atn/ATNState.h"
#include "atn/AtomTransition.h"
#include "atn/DecisionState.h"
#include "atn/RuleStartState.h"
#include "atn/RuleStopState.h"
#include "atn/RuleTransition.h"
#include "atn/Transition.h"
#include "misc/IntervalSet.h"

namespace {

using antlr4::atn::ATNState;
using antlr4::atn::Transition;

void AddToken(size_t token, DecisionLookahead::Reach& reach) {
    const size_t slot = token + 1;
    if (slot >= DecisionLookahead::kSlots) {
        reach.anyToken = true;
        return;
    }
    reach.first.set(slot);
}

void AddLabel(const Transition& transition, DecisionLookahead::Reach& reach) {
    if (transition.getSerializationType() == Transition::ATOM) {
        AddToken(static_cast<const antlr4::atn::AtomTransition&>(transition)._label, reach);
        return;
    }
    const antlr4::misc::IntervalSet label = transition.label();
    for (const antlr4::misc::Interval& interval : label.getIntervals()) {
        if (interval.a < -1 || interval.b < interval.a ||
            interval.b + 1 >= ssize_t(DecisionLookahead::kSlots)) {
            reach.anyToken = true;
            continue;
        }
        for (ssize_t token = interval.a; token <= interval.b; ++token)
            AddToken(static_cast<size_t>(token), reach);
    }
}

bool Join(DecisionLookahead::Reach& into, const DecisionLookahead::Reach& from) {
    const DecisionLookahead::Tokens before = into.first;
    const bool anyBefore = into.anyToken;
    into.first |= from.first;
    into.anyToken = into.anyToken || from.anyToken;
    return into.first != before || into.anyToken != anyBefore;
}

} // namespace

DecisionLookahead::DecisionLookahead(const antlr4::atn::ATN& atn_)
    : atn(atn_), firsts(atn_.ruleToStartState.size()), firstMarks(atn_.ruleToStartState.size(), 0),
      follows(atn_.ruleToStartState.size()) {
    // A grammar with more token types than slots has no decisions read,
    // and every prediction stays the runtime's.
    if (atn.maxTokenType + 2 > kSlots) return;
    for (size_t rule = 0; rule < firsts.size(); ++rule)
        FirstOfRule(rule);
    ReadFollows();
    decisions.reserve(atn.decisionToState.size());
    for (size_t decision = 0; decision < atn.decisionToState.size(); ++decision)
        decisions.push_back(ReadDecision(decision));
}

// The answer needs every other alternative unable to start at the token,
// and the one that can to reach it without a predicate of its own, which
// the runtime would weigh. EOF is left to the runtime, which matches it
// at the end of whichever rule the parse started with.
size_t DecisionLookahead::Decide(size_t decision, size_t token) const {
    if (decision >= decisions.size() || token == antlr4::Token::EOF) return 0;
    const size_t slot = token + 1;
    if (slot >= kSlots) return 0;
    size_t chosen = 0;
    const std::vector<Alternative>& alternatives = decisions[decision];
    for (size_t at = 0; at < alternatives.size(); ++at) {
        const Alternative& alternative = alternatives[at];
        if (!alternative.anyToken && !alternative.tokens.test(slot)) continue;
        if (chosen != 0) return 0;
        chosen = at + 1;
    }
    if (chosen == 0 || !alternatives[chosen - 1].decides) return 0;
    return chosen;
}

// A rule met again before any token (only a left recursion the runtime's
// rewriting left) could begin with anything.
const DecisionLookahead::Reach& DecisionLookahead::FirstOfRule(size_t rule) {
    Reach& first = firsts[rule];
    if (firstMarks[rule] == 2) return first;
    if (firstMarks[rule] == 1) {
        first.anyToken = true;
        return first;
    }
    firstMarks[rule] = 1;
    ATNState* start = atn.ruleToStartState[rule];
    Reach read;
    for (const Transition* transition : start->transitions) {
        const Reach part = Walk(*transition);
        Join(read, part);
        read.toEnd = read.toEnd || part.toEnd;
    }
    read.anyToken = read.anyToken || first.anyToken;
    first = read;
    firstMarks[rule] = 2;
    return first;
}

// The paths from the transition's target within its rule, a called rule
// standing for what it can begin with (and, when it can end without a
// token, what follows the call).
DecisionLookahead::Reach DecisionLookahead::Walk(const Transition& start) {
    Reach reach;
    std::vector<ATNState*> todo;
    Step(start, reach, todo);
    Drain(reach, todo);
    return reach;
}

DecisionLookahead::Reach DecisionLookahead::WalkFrom(ATNState* state) {
    Reach reach;
    std::vector<ATNState*> todo{state};
    Drain(reach, todo);
    return reach;
}

// Marks kept by nesting level (a walk meets a rule whose start is not
// read yet, and walks it), renewed by a count rather than cleared.
void DecisionLookahead::Drain(Reach& reach, std::vector<ATNState*>& todo) {
    if (depth == marks.size()) marks.emplace_back(atn.states.size(), 0);
    std::vector<uint32_t>& seen = marks[depth];
    const uint32_t walk = ++walks;
    ++depth;
    while (!todo.empty()) {
        ATNState* state = todo.back();
        todo.pop_back();
        if (seen[state->stateNumber] == walk) continue;
        seen[state->stateNumber] = walk;
        if (state->getStateType() == ATNState::RULE_STOP) {
            reach.toEnd = true;
            continue;
        }
        for (const Transition* transition : state->transitions)
            Step(*transition, reach, todo);
    }
    --depth;
}

void DecisionLookahead::Step(const Transition& transition, Reach& reach, std::vector<ATNState*>& todo) {
    switch (transition.getSerializationType()) {
    case Transition::EPSILON:
    case Transition::ACTION:
        todo.push_back(transition.target);
        return;
    case Transition::PREDICATE:
    case Transition::PRECEDENCE:
        reach.predicated = true;
        todo.push_back(transition.target);
        return;
    case Transition::RULE: {
        const auto& call = static_cast<const antlr4::atn::RuleTransition&>(transition);
        const Reach& callee = FirstOfRule(call.target->ruleIndex);
        Join(reach, callee);
        if (callee.toEnd) todo.push_back(call.followState);
        return;
    }
    case Transition::ATOM:
    case Transition::RANGE:
    case Transition::SET:
        AddLabel(transition, reach);
        return;
    default:
        reach.anyToken = true;
        return;
    }
}

// What can follow a rule is what can begin after each call of it, and,
// where the caller can end after the call, what can follow the caller:
// the follow links the runtime's prediction walks when it leaves a rule.
void DecisionLookahead::ReadFollows() {
    std::vector<std::vector<size_t>> callersEndingAfter(follows.size());
    for (ATNState* state : atn.states) {
        if (state == nullptr) continue;
        for (const Transition* transition : state->transitions) {
            if (transition->getSerializationType() != Transition::RULE) continue;
            const auto& call = static_cast<const antlr4::atn::RuleTransition&>(*transition);
            const size_t callee = call.target->ruleIndex;
            const Reach after = WalkFrom(call.followState);
            Join(follows[callee], after);
            if (after.toEnd) callersEndingAfter[callee].push_back(state->ruleIndex);
        }
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t callee = 0; callee < follows.size(); ++callee)
            for (size_t caller : callersEndingAfter[callee])
                grew = Join(follows[callee], follows[caller]) || grew;
    }
}

std::vector<DecisionLookahead::Alternative> DecisionLookahead::ReadDecision(size_t decision) {
    antlr4::atn::DecisionState* state = atn.decisionToState[decision];
    const Reach& follow = follows[state->ruleIndex];
    std::vector<Alternative> alternatives;
    for (size_t at = 0; at < state->transitions.size(); ++at) {
        const Reach reach = Walk(*state->transitions[at]);
        Alternative alternative;
        alternative.tokens = reach.first;
        alternative.anyToken = reach.anyToken;
        if (reach.toEnd) {
            alternative.tokens |= follow.first;
            alternative.anyToken = alternative.anyToken || follow.anyToken;
        }
        // A predicate of the rule's own is weighed by the runtime (the
        // precedence of a left-recursive rule's loop, whose filter may drop
        // the loop's first alternative whatever the token).
        alternative.decides = !alternative.anyToken && !reach.predicated;
        alternatives.push_back(alternative);
    }
    return alternatives;
}
