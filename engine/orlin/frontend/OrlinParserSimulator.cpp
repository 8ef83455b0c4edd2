#include "orlin/frontend/OrlinParserSimulator.h"

#include "Parser.h"
#include "Token.h"
#include "TokenStream.h"
#include "atn/ATNConfig.h"
#include "atn/ATNConfigSet.h"
#include "atn/EpsilonTransition.h"
#include "atn/PredictionContext.h"
#include "atn/PredictionMode.h"
#include "atn/RuleStopState.h"
#include "atn/Transition.h"
#include "dfa/DFA.h"
#include "dfa/DFAState.h"
#include "support/CPPUtils.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Read once for the process: only the Orlin grammar's parsers use this
// simulator.
const DecisionLookahead& GrammarLookahead(const antlr4::atn::ATN& atn) {
    static const DecisionLookahead lookahead(atn);
    return lookahead;
}

// What a prediction undoes however it ends (a failed one throws): the
// input back where the prediction started, the decision no longer current.
class PredictionEnd {
public:
    PredictionEnd(antlr4::TokenStream& input_, size_t index_, antlr4::atn::PredictionContextMergeCache& merges_,
                  antlr4::dfa::DFA*& current_)
        : input(input_), index(index_), marker(input_.mark()), merges(merges_), current(current_) {}
    ~PredictionEnd() {
        merges.clear();
        current = nullptr;
        input.seek(index);
        input.release(marker);
    }
    PredictionEnd(const PredictionEnd&) = delete;
    PredictionEnd& operator=(const PredictionEnd&) = delete;

private:
    antlr4::TokenStream& input;
    size_t index;
    ssize_t marker;
    antlr4::atn::PredictionContextMergeCache& merges;
    antlr4::dfa::DFA*& current;
};

// The alternatives of the configurations, as bits; false when one is past
// the bits.
bool AltsOf(const std::vector<std::shared_ptr<antlr4::atn::ATNConfig>>& configs, uint64_t& alts) {
    alts = 0;
    for (const auto& config : configs) {
        if (config->alt >= 64) return false;
        alts |= uint64_t{1} << config->alt;
    }
    return true;
}

bool OneAlt(uint64_t alts) {
    return alts != 0 && (alts & (alts - 1)) == 0;
}

// The runtime's test of SLL prediction's end in a conflict, for a set
// without predicates: every configuration at the end of a rule, or else no
// state reached by one alternative alone and some state and context reached
// by two. The configurations go by state, each state's by context (equal
// contexts, compared as the runtime compares them, have equal hashes).
bool SllConflictEnds(const antlr4::atn::ATNConfigSet& set) {
    const auto& configs = set.configs;
    const bool allStopped = std::all_of(configs.begin(), configs.end(), [](const auto& config) {
        return config->state->getStateType() == antlr4::atn::ATNState::RULE_STOP;
    });
    if (allStopped) return true;
    std::vector<std::pair<size_t, const antlr4::atn::ATNConfig*>> byState;
    byState.reserve(configs.size());
    for (const auto& config : configs) byState.emplace_back(config->state->stateNumber, config.get());
    std::stable_sort(byState.begin(), byState.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool conflict = false;
    for (size_t first = 0; first < byState.size();) {
        size_t end = first;
        uint64_t alts = 0;
        while (end < byState.size() && byState[end].first == byState[first].first)
            alts |= uint64_t{1} << byState[end++].second->alt;
        if (OneAlt(alts)) return false;
        for (size_t a = first; a < end && !conflict; ++a) {
            const antlr4::atn::PredictionContext& context = *byState[a].second->context;
            for (size_t b = a + 1; b < end && !conflict; ++b) {
                const antlr4::atn::ATNConfig& other = *byState[b].second;
                conflict = other.alt != byState[a].second->alt && other.context->hashCode() == context.hashCode() &&
                           (other.context.get() == &context || *other.context == context);
            }
        }
        first = end;
    }
    return conflict;
}

} // namespace

OrlinParserSimulator::OrlinParserSimulator(antlr4::Parser& parser, antlr4::atn::ParserATNSimulator& replaced)
    : antlr4::atn::ParserATNSimulator(&parser, parser.getATN(), replaced.decisionToDFA,
                                      replaced.getSharedContextCache()),
      lookahead(GrammarLookahead(parser.getATN())), prepared(PreparedOrlinPredictions()),
      seenStarts(replaced.decisionToDFA.size()) {
    setPredictionMode(replaced.getPredictionMode());
}

size_t OrlinParserSimulator::adaptivePredict(antlr4::TokenStream* input, size_t decision,
                                             antlr4::ParserRuleContext* outerContext) {
    if (const size_t alternative = lookahead.Decide(decision, input->LA(1))) return alternative;
    if (prepared != nullptr) {
        const bool sll = getPredictionMode() == antlr4::atn::PredictionMode::SLL;
        if (const size_t alternative = prepared->Predict(decision, parser->getPrecedence(), *input, sll))
            return alternative;
    }
    antlr4::dfa::DFA& dfa = decisionToDFA[decision];
    antlr4::dfa::DFAState* start =
        dfa.isPrecedenceDfa() ? dfa.getPrecedenceStartState(parser->getPrecedence()) : dfa.s0;
    if (start == nullptr && dfa.isPrecedenceDfa()) start = PrecedenceStart(dfa, outerContext);
    // Making the start is the runtime's, with its locks.
    if (start == nullptr) return antlr4::atn::ParserATNSimulator::adaptivePredict(input, decision, outerContext);
    _input = input;
    _startIndex = input->index();
    _outerContext = outerContext;
    _dfa = &dfa;
    const PredictionEnd end(*input, _startIndex, mergeCache, _dfa);
    return Walk(dfa, start, *input, outerContext);
}

// The runtime's walk of the decision table over the steps it has learnt,
// to a state that decides. A step to learn, an error or a state that needs
// the full context takes the runtime's own walk, again from the decision's
// first token: it reads the same steps up to there. A state decided by
// predicates gives the first alternative they allow, as the runtime's does,
// without its count of all of them (a popcount over 2,048 bits).
size_t OrlinParserSimulator::Walk(antlr4::dfa::DFA& dfa, antlr4::dfa::DFAState* start, antlr4::TokenStream& input,
                                  antlr4::ParserRuleContext* outerContext) {
    const bool fullContext = getPredictionMode() != antlr4::atn::PredictionMode::SLL;
    antlr4::dfa::DFAState* state = start;
    size_t t = input.LA(1);
    for (;;) {
        antlr4::dfa::DFAState* next = getExistingTargetState(state, t);
        if (next == nullptr || next == ERROR.get() || (next->requiresFullContext && fullContext)) {
            input.seek(_startIndex);
            return execATN(dfa, start, &input, _startIndex, outerContext);
        }
        if (next->isAcceptState) return Decided(*next, input, outerContext);
        state = next;
        if (t == antlr4::Token::EOF) continue;
        input.consume();
        t = input.LA(1);
    }
}

size_t OrlinParserSimulator::Decided(antlr4::dfa::DFAState& state, antlr4::TokenStream& input,
                                     antlr4::ParserRuleContext* outerContext) {
    if (state.predicates.empty()) return state.prediction;
    input.seek(_startIndex);
    const antlrcpp::BitSet allowed = evalSemanticContext(state.predicates, outerContext, true);
    const size_t first = allowed.nextSetBit(0);
    if (first == INVALID_INDEX) throw noViableAlt(&input, outerContext, state.configs.get(), _startIndex, false);
    return first;
}

// As the runtime makes it, under the same lock, from the closure it kept
// beside the first precedence's start; null when there is none yet.
antlr4::dfa::DFAState* OrlinParserSimulator::PrecedenceStart(antlr4::dfa::DFA& dfa,
                                                             antlr4::ParserRuleContext* outerContext) {
    antlr4::dfa::DFAState* start = nullptr;
    _stateLock.writeLock();
    if (dfa.s0 != nullptr && dfa.s0->configs != nullptr && !dfa.s0->configs->isEmpty()) {
        _outerContext = outerContext;
        auto* made = new antlr4::dfa::DFAState(applyPrecedenceFilter(dfa.s0->configs.get()));
        start = addDFAState(dfa, made);
        dfa.setPrecedenceStartState(parser->getPrecedence(), start, _edgeLock);
        if (start != made) delete made;
    }
    _stateLock.writeUnlock();
    return start;
}

void OrlinParserSimulator::Forget() {
    steps.Forget();
    std::fill(seenStarts.begin(), seenStarts.end(), nullptr);
}

// The runtime publishes a decision's start state in the shared table
// without its lock, and reads it there without the lock too: a parse on
// another thread may take a start whose making it has not seen. The state
// lock, taken once for each start the parse meets, orders what the parse
// reads of it after what the thread that made it wrote (the making holds
// that lock).
void OrlinParserSimulator::SeeStart(const antlr4::dfa::DFA& dfa) {
    antlr4::dfa::DFAState*& seen = seenStarts[dfa.decision];
    if (seen == dfa.s0) return;
    _stateLock.readLock();
    _stateLock.readUnlock();
    seen = dfa.s0;
}

antlr4::dfa::DFAState* OrlinParserSimulator::getExistingTargetState(antlr4::dfa::DFAState* previous, size_t t) {
    // EOF (-1) comes first.
    const size_t index = t + 1;
    if (_dfa == nullptr) return antlr4::atn::ParserATNSimulator::getExistingTargetState(previous, t);
    if (previous == _dfa->s0) SeeStart(*_dfa);
    if (previous->stateNumber < 0) return antlr4::atn::ParserATNSimulator::getExistingTargetState(previous, t);
    return steps.Find(static_cast<size_t>(_dfa->decision), static_cast<size_t>(previous->stateNumber), index,
                      [&] { return antlr4::atn::ParserATNSimulator::getExistingTargetState(previous, t); });
}

// The runtime's step from a state on a token: the configurations reached,
// their prediction when one alternative is left or when the alternatives
// conflict for good, and the predicates an accepting state weighs.
antlr4::dfa::DFAState* OrlinParserSimulator::computeTargetState(antlr4::dfa::DFA& dfa,
                                                                antlr4::dfa::DFAState* previous, size_t t) {
    std::unique_ptr<antlr4::atn::ATNConfigSet> reach = computeReachSet(previous->configs.get(), t, false);
    if (reach == nullptr) {
        addDFAEdge(dfa, previous, static_cast<ssize_t>(t), ERROR.get());
        return ERROR.get();
    }
    const size_t unique = getUniqueAlt(reach.get());
    uint64_t alts = 0;
    // The runtime's own test where predicates would be set apart, or an
    // alternative is past the bits.
    const bool conflict =
        unique == antlr4::atn::ATN::INVALID_ALT_NUMBER &&
        (AltsOf(reach->configs, alts) && !reach->hasSemanticContext
             ? SllConflictEnds(*reach)
             : antlr4::atn::PredictionModeClass::hasSLLConflictTerminatingPrediction(getPredictionMode(),
                                                                                     reach.get()));
    auto* made = new antlr4::dfa::DFAState(std::move(reach));
    antlr4::atn::ATNConfigSet& configs = *made->configs;
    if (unique != antlr4::atn::ATN::INVALID_ALT_NUMBER) {
        made->isAcceptState = true;
        configs.uniqueAlt = unique;
        made->prediction = unique;
    } else if (conflict) {
        // The runtime's conflicting alternatives are those of every state
        // and context: all the set's.
        for (const auto& config : configs.configs) configs.conflictingAlts.set(config->alt);
        made->requiresFullContext = true;
        made->isAcceptState = true;
        made->prediction = configs.conflictingAlts.nextSetBit(0);
    }
    if (made->isAcceptState && configs.hasSemanticContext) {
        predicateDFAState(made, atn.getDecisionState(dfa.decision));
        if (!made->predicates.empty()) made->prediction = antlr4::atn::ATN::INVALID_ALT_NUMBER;
    }
    antlr4::dfa::DFAState* state = addDFAEdge(dfa, previous, static_cast<ssize_t>(t), made);
    if (state != made) delete made;
    return state;
}

// At a rule's end the walk goes on in each caller the context holds; past
// the end of the rule the prediction started in (EMPTY_RETURN_STATE) it
// goes on everywhere the rule is called, in SLL mode, and stops in LL mode.
void OrlinParserSimulator::closureCheckingStopState(const std::shared_ptr<antlr4::atn::ATNConfig>& config,
                                                    antlr4::atn::ATNConfigSet* configs,
                                                    antlr4::atn::ATNConfig::Set& closureBusy,
                                                    bool collectPredicates, bool fullCtx, int depth,
                                                    bool treatEofAsEpsilon) {
    using antlr4::atn::PredictionContext;
    if (config->state->getStateType() != antlr4::atn::ATNState::RULE_STOP) {
        closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth, treatEofAsEpsilon);
        return;
    }
    const PredictionContext& context = *config->context;
    if (context.isEmpty()) {
        if (fullCtx)
            configs->add(config, &mergeCache);
        else
            closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth, treatEofAsEpsilon);
        return;
    }
    for (size_t i = 0; i < context.size(); ++i) {
        const size_t returnState = context.getReturnState(i);
        if (returnState == PredictionContext::EMPTY_RETURN_STATE) {
            if (fullCtx)
                configs->add(
                    std::make_shared<antlr4::atn::ATNConfig>(config, config->state, PredictionContext::EMPTY),
                    &mergeCache);
            else
                closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth, treatEofAsEpsilon);
            continue;
        }
        auto popped = std::make_shared<antlr4::atn::ATNConfig>(atn.states[returnState], config->alt,
                                                               context.getParent(i), config->semanticContext);
        // The count of the outer rules left, and the precedence filter's mark.
        popped->reachesIntoOuterContext = config->reachesIntoOuterContext;
        closureCheckingStopState(popped, configs, closureBusy, collectPredicates, fullCtx, depth - 1,
                                 treatEofAsEpsilon);
    }
}

// Every configuration the transitions without a token reach from the one
// given; closureBusy keeps a step that reads EOF, or that leaves the rule
// the prediction started in, from being walked twice.
void OrlinParserSimulator::closure_(const std::shared_ptr<antlr4::atn::ATNConfig>& config,
                                    antlr4::atn::ATNConfigSet* configs,
                                    antlr4::atn::ATNConfig::Set& closureBusy, bool collectPredicates,
                                    bool fullCtx, int depth, bool treatEofAsEpsilon) {
    using antlr4::atn::Transition;
    antlr4::atn::ATNState* state = config->state;
    if (!state->epsilonOnlyTransitions) configs->add(config, &mergeCache);
    const bool leavesRule = state->getStateType() == antlr4::atn::ATNState::RULE_STOP;
    for (size_t i = 0; i < state->transitions.size(); ++i) {
        if (i == 0 && canDropLoopEntryEdgeInLeftRecursiveRule(config.get())) continue;
        Transition* transition = state->transitions[i];
        const auto kind = transition->getSerializationType();
        const bool collect = collectPredicates && kind != Transition::ACTION;
        std::shared_ptr<antlr4::atn::ATNConfig> reached =
            getEpsilonTarget(config, transition, collect, depth == 0, fullCtx, treatEofAsEpsilon);
        if (reached == nullptr) continue;
        if (!transition->isEpsilon() && !closureBusy.insert(reached).second) continue;
        int reachedDepth = depth;
        if (leavesRule) {
            if (!closureBusy.insert(reached).second) continue;
            if (_dfa != nullptr && _dfa->isPrecedenceDfa() && kind == Transition::EPSILON &&
                static_cast<antlr4::atn::EpsilonTransition*>(transition)->outermostPrecedenceReturn() ==
                    _dfa->atnStartState->ruleIndex)
                reached->setPrecedenceFilterSuppressed(true);
            ++reached->reachesIntoOuterContext;
            configs->dipsIntoOuterContext = true;
            --reachedDepth;
        } else if (kind == Transition::RULE && reachedDepth >= 0) {
            ++reachedDepth;
        }
        closureCheckingStopState(reached, configs, closureBusy, collect, fullCtx, reachedDepth,
                                 treatEofAsEpsilon);
    }
}

OrlinParserSimulator& UseOrlinParserSimulator(antlr4::Parser& parser) {
    auto* replaced = parser.getInterpreter<antlr4::atn::ParserATNSimulator>();
    auto* made = new OrlinParserSimulator(parser, *replaced);
    parser.setInterpreter(made);
    return *made;
}
