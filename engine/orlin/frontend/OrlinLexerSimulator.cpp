#include "orlin/frontend/OrlinLexerSimulator.h"

#include "OrlinLexer.h"

#include "LexerNoViableAltException.h"
#include "atn/ATN.h"
#include "atn/ATNConfigSet.h"
#include "atn/ATNState.h"
#include "atn/LexerActionExecutor.h"
#include "atn/LexerIndexedCustomAction.h"
#include "atn/Transition.h"
#include "Token.h"
#include "dfa/DFAState.h"

#include <atomic>
#include <memory>
#include <typeinfo>

namespace {

// The characters a transition reads from the states the state reaches
// without reading. A rule's end leads on to every place that calls it; a
// token's rule ending there would match nothing, and then any character
// is taken.
std::bitset<128> StartsFrom(const antlr4::atn::ATN& atn, antlr4::atn::ATNState* start) {
    std::bitset<128> starts;
    std::vector<bool> seen(atn.states.size());
    std::vector<antlr4::atn::ATNState*> open{start};
    while (!open.empty()) {
        antlr4::atn::ATNState* state = open.back();
        open.pop_back();
        if (seen[state->stateNumber]) continue;
        seen[state->stateNumber] = true;
        if (state->getStateType() == antlr4::atn::ATNState::RULE_STOP && state->transitions.empty())
            starts.set();
        for (const antlr4::atn::Transition* transition : state->transitions) {
            if (transition->isEpsilon()) {
                open.push_back(transition->target);
                continue;
            }
            for (size_t c = 0; c < starts.size(); ++c)
                if (transition->matches(c, antlr4::Lexer::MIN_CHAR_VALUE, antlr4::Lexer::MAX_CHAR_VALUE))
                    starts.set(c);
        }
    }
    return starts;
}

// How often the tables were emptied: what a thread kept before is of
// states that are gone.
std::atomic<uint64_t>& TablesGeneration() {
    static std::atomic<uint64_t> generation{0};
    return generation;
}

OrlinLexerSimulator::KeptSteps& ThreadKeptSteps(size_t modes) {
    thread_local OrlinLexerSimulator::KeptSteps kept;
    const uint64_t generation = TablesGeneration().load(std::memory_order_acquire);
    if (kept.generation != generation || kept.modeStarts.size() != modes) {
        kept = OrlinLexerSimulator::KeptSteps();
        kept.generation = generation;
        kept.modeStarts.resize(modes);
    }
    return kept;
}

// Every thread's kept steps are stale from now on; this thread's (which a
// lexer of its may be reading) are dropped at once.
void ForgetKeptSteps(const antlr4::atn::ATN& atn) {
    TablesGeneration().fetch_add(1, std::memory_order_acq_rel);
    ThreadKeptSteps(atn.modeToStartState.size());
}

} // namespace

OrlinLexerSimulator::OrlinLexerSimulator(antlr4::Lexer& lexer, antlr4::atn::LexerATNSimulator& replaced,
                                         const TokenStarts& starts_)
    : antlr4::atn::LexerATNSimulator(&lexer, lexer.getATN(), replaced._decisionToDFA,
                                     replaced.getSharedContextCache()),
      starts(starts_), kept(ThreadKeptSteps(lexer.getATN().modeToStartState.size())) {}

void OrlinLexerSimulator::clearDFA() {
    antlr4::atn::LexerATNSimulator::clearDFA();
    ForgetKeptSteps(atn);
}

OrlinLexerSimulator::TokenStarts OrlinLexerSimulator::ReadTokenStarts(const antlr4::atn::ATN& atn) {
    TokenStarts modes;
    for (antlr4::atn::TokensStartState* start : atn.modeToStartState)
        modes.push_back(StartsFrom(atn, start));
    return modes;
}

size_t OrlinLexerSimulator::match(antlr4::CharStream* input, size_t mode) {
    const size_t c = input->LA(1);
    if (mode < starts.size() && c < starts[mode].size() && !starts[mode][c]) {
        // What the runtime's lexer does with the exception of a failed match.
        const antlr4::LexerNoViableAltException refused(_recog, input, input->index(), nullptr);
        _recog->notifyListeners(refused);
        _recog->recover(refused);
        return antlr4::Lexer::SKIP;
    }
    // The runtime's match; the shared table's start is never read (see
    // matchATN).
    _mode = mode;
    const OrlinBaseLexer::InputMark mark(*input);
    _startIndex = input->index();
    accepted = {};
    return matchATN(input);
}

// The runtime keeps a mode's start only when no predicate was read on the
// way; otherwise it is the same state for the same answers, found again in
// the table by its configurations. Either start is kept by the lexer, never
// in the shared table's start: the runtime reads and writes that one without
// its lock, so that a lexer on another thread could take a state before the
// thread that made it had finished writing it.
size_t OrlinLexerSimulator::matchATN(antlr4::CharStream* input) {
    antlr4::dfa::DFAState*& start = kept.modeStarts[_mode][static_cast<OrlinLexer*>(_recog)->inVerbatim ? 1 : 0];
    if (start == nullptr) {
        std::unique_ptr<antlr4::atn::ATNConfigSet> closure =
            computeStartState(input, atn.modeToStartState[_mode]);
        closure->hasSemanticContext = false;
        start = addDFAState(closure.release());
    }
    return execATN(input, start);
}

// The runtime's walk of the decision table, step for step, but that its
// lookups are made here without being dispatched (the class is final), and
// that a character's line and column are counted from the character the
// walk has read, where the runtime's consume reads it once more.
size_t OrlinLexerSimulator::execATN(antlr4::CharStream* input, antlr4::dfa::DFAState* start) {
    if (start->isAcceptState) captureSimState(input, start);
    size_t t = input->LA(1);
    antlr4::dfa::DFAState* state = start;
    for (;;) {
        antlr4::dfa::DFAState* target = getExistingTargetState(state, t);
        if (target == nullptr) target = computeTargetState(input, state, t);
        if (target == ERROR.get()) break;
        if (t != antlr4::Token::EOF) Consume(*input, t);
        if (target->isAcceptState) {
            captureSimState(input, target);
            if (t == antlr4::Token::EOF) break;
        }
        t = input->LA(1);
        state = target;
    }
    return failOrAccept(input, state->configs.get(), t);
}

void OrlinLexerSimulator::captureSimState(antlr4::CharStream* input, antlr4::dfa::DFAState* state) {
    accepted = {input->index(), _line, _charPositionInLine, state};
}

// The runtime's failOrAccept and accept, in one.
size_t OrlinLexerSimulator::failOrAccept(antlr4::CharStream* input, antlr4::atn::ATNConfigSet* reach, size_t t) {
    if (accepted.state == nullptr) {
        if (t == antlr4::Token::EOF && input->index() == _startIndex) return antlr4::Token::EOF;
        throw antlr4::LexerNoViableAltException(_recog, input, _startIndex, reach);
    }
    input->seek(accepted.index);
    _line = accepted.line;
    _charPositionInLine = accepted.charPos;
    if (accepted.state->lexerActionExecutor != nullptr) RunActions(ActionsOf(*accepted.state), *input);
    return accepted.state->prediction;
}

const std::vector<antlr4::atn::LexerAction*>& OrlinLexerSimulator::ActionsOf(const antlr4::dfa::DFAState& state) {
    auto [place, added] = kept.actions.try_emplace(&state);
    if (added)
        for (const Ref<antlr4::atn::LexerAction>& action : state.lexerActionExecutor->getLexerActions())
            place->second.push_back(action.get());
    return place->second;
}

// The runtime's execute of an accepted token's actions. An action indexed
// within the token runs with the input at its place; the input is put back
// at the token's end after, as the runtime means to (its guard copies the
// flag that asks for it before any action sets it).
void OrlinLexerSimulator::RunActions(const std::vector<antlr4::atn::LexerAction*>& actions,
                                     antlr4::CharStream& input) {
    const size_t stopIndex = input.index();
    bool away = false;
    for (antlr4::atn::LexerAction* action : actions) {
        const antlr4::atn::LexerAction& step = *action;
        if (typeid(step) == typeid(antlr4::atn::LexerIndexedCustomAction)) {
            const size_t at = _startIndex + static_cast<const antlr4::atn::LexerIndexedCustomAction&>(step).getOffset();
            input.seek(at);
            away = at != stopIndex;
        } else if (action->isPositionDependent()) {
            input.seek(stopIndex);
            away = false;
        }
        action->execute(_recog);
    }
    if (away) input.seek(stopIndex);
}

void OrlinLexerSimulator::Consume(antlr4::CharStream& input, size_t c) {
    if (c == '\n') {
        ++_line;
        _charPositionInLine = 0;
    } else {
        ++_charPositionInLine;
    }
    input.consume();
}

antlr4::dfa::DFAState* OrlinLexerSimulator::getExistingTargetState(antlr4::dfa::DFAState* state, size_t t) {
    if (state->stateNumber < 0) return antlr4::atn::LexerATNSimulator::getExistingTargetState(state, t);
    return kept.foundSteps.Find(_mode, static_cast<size_t>(state->stateNumber), t,
                      [&] { return antlr4::atn::LexerATNSimulator::getExistingTargetState(state, t); });
}

antlr4::dfa::DFAState* OrlinLexerSimulator::computeTargetState(antlr4::CharStream* input,
                                                               antlr4::dfa::DFAState* state, size_t t) {
    if (state->stateNumber < 0) return antlr4::atn::LexerATNSimulator::computeTargetState(input, state, t);
    auto* lexer = static_cast<OrlinLexer*>(_recog);
    // REGEX's predicate outside strings, the verbatim ones inside (the
    // format mode has none).
    const bool answer = _mode == OrlinLexer::INTERPOLATION_STRING ? lexer->inVerbatim : lexer->IsRegexAllowed();
    return kept.decidedSteps[answer ? 1 : 0].Find(_mode, static_cast<size_t>(state->stateNumber), t, [&] {
        return antlr4::atn::LexerATNSimulator::computeTargetState(input, state, t);
    });
}

void ClearOrlinLexerTables(OrlinLexer& lexer) {
    lexer.getInterpreter<antlr4::atn::LexerATNSimulator>()->clearDFA();
    ForgetKeptSteps(lexer.getATN());
}

void UseOrlinLexerSimulator(OrlinLexer& lexer) {
    static const OrlinLexerSimulator::TokenStarts starts =
        OrlinLexerSimulator::ReadTokenStarts(lexer.getATN());
    // setInterpreter deletes the one it replaces; the tables are the grammar's.
    auto* replaced = lexer.getInterpreter<antlr4::atn::LexerATNSimulator>();
    lexer.setInterpreter(new OrlinLexerSimulator(lexer, *replaced, starts));
}
