/*
 * Answers a parser's predictions from flat tables learnt beforehand, in place of the runtime's own
 * walk. LearnPredictions parses sample texts, LearntTables and TableWriter flatten the DFAs this
 * filled into rows that refer to each other by index, and PreparedTablesSource prints the rows as
 * C++ arrays. A PreparedPredictions reads such rows, either in place or from tables it owns, and
 * Predict walks them from a decision's start, giving 0 where they hold no answer. One process-wide
 * pointer says which tables are in use.
 */
#include "orlin/frontend/PreparedPredictions.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/PredictionCache.h"

#include "OrlinParser.h"
#include "Token.h"
#include "TokenStream.h"
#include "atn/ATNSimulator.h"
#include "atn/SemanticContext.h"
#include "dfa/DFA.h"
#include "dfa/DFAState.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

// Does not own the tables: whoever installs them keeps them alive for as long as a reader may hold
// the pointer.
std::atomic<const PreparedPredictions*> installed{nullptr};

// Moves every token type up by one to make room for EOF at 0, so type 5 becomes symbol 6. Writer
// and reader both go through here and must agree on it.
size_t StepSymbol(size_t token) {
    return token == antlr4::Token::EOF ? 0 : token + 1;
}

// The level of a precedence predicate, -1 for none; false for any other.
bool LevelOf(const antlr4::atn::SemanticContext& predicate, int16_t& level) {
    // NONE is one shared object, so its address is enough to know it. Its level of -1 cannot clash
    // with a real one, as negative precedences are turned down below.
    if (&predicate == antlr4::atn::SemanticContext::NONE.get()) {
        level = -1;
        return true;
    }
    const auto* precedence =
        dynamic_cast<const antlr4::atn::SemanticContext::PrecedencePredicate*>(&predicate);
    if (precedence == nullptr || precedence->precedence < 0 ||
        precedence->precedence > std::numeric_limits<int16_t>::max())
        return false;
    level = static_cast<int16_t>(precedence->precedence);
    return true;
}

// A state the tables keep: one that goes on, or that accepts with an
// alternative or precedence predicates.
bool Kept(const antlr4::dfa::DFAState& state) {
    // The level itself is not needed, only whether each predicate has one. A state without
    // predicates passes.
    int16_t level = 0;
    for (const antlr4::dfa::DFAState::PredPrediction* prediction : state.predicates)
        if (!LevelOf(*prediction->pred, level)) return false;
    return true;
}

// Numbers the states from the starts on, breadth first, each state's steps
// in the order of their symbols.
class TableWriter {
public:
    explicit TableWriter(PreparedTables& tables_) : tables(tables_) {}

    // Gives a state its number on first sight and queues it to be written later. Since the number
    // exists before the row does, states may step to themselves or back to earlier ones. Callers
    // pass only states that Kept accepts.
    uint32_t Number(const antlr4::dfa::DFAState* state) {
        const auto [at, made] = numbers.emplace(state, static_cast<uint32_t>(order.size()));
        if (made) order.push_back(state);
        return at->second;
    }

    void WriteStates() {
        // The queue grows while it is walked, as WriteSteps numbers new targets, so the size is
        // read again each time. Rows are pushed in queue order, which makes a state's number its
        // index in tables.states.
        for (size_t at = 0; at < order.size(); ++at) {
            const antlr4::dfa::DFAState& state = *order[at];
            PreparedState written{static_cast<uint32_t>(tables.steps.size()), 0, 0, PreparedState::kGoesOn,
                                  false};
            if (!state.isAcceptState)
                WriteSteps(state, written);
            else if (state.predicates.empty())
                WriteAlternative(state, written);
            else
                WritePredicates(state, written);
            tables.states.push_back(written);
        }
    }

private:
    void WriteAlternative(const antlr4::dfa::DFAState& state, PreparedState& written) {
        written.kind = PreparedState::kPredicts;
        written.alternative = static_cast<uint16_t>(state.prediction);
        written.conflicted = state.requiresFullContext;
    }

    // Here first and count select a run of tables.predicates, not of tables.steps; the kind tells
    // a reader which.
    void WritePredicates(const antlr4::dfa::DFAState& state, PreparedState& written) {
        written.kind = PreparedState::kWeighsPredicates;
        written.conflicted = state.requiresFullContext;
        written.first = static_cast<uint32_t>(tables.predicates.size());
        written.count = static_cast<uint16_t>(state.predicates.size());
        for (const antlr4::dfa::DFAState::PredPrediction* prediction : state.predicates) {
            int16_t level = 0;
            // The result can be ignored: Kept has already refused states with a predicate that has
            // no level.
            LevelOf(*prediction->pred, level);
            tables.predicates.push_back({level, static_cast<uint16_t>(prediction->alt)});
        }
    }

    void WriteSteps(const antlr4::dfa::DFAState& state, PreparedState& written) {
        std::vector<std::pair<size_t, const antlr4::dfa::DFAState*>> steps;
        // An edge left out here is no error later: Step finds nothing for its symbol, Predict
        // returns 0 and the runtime decides.
        for (const auto& [token, target] : state.edges) {
            if (target == nullptr || target == antlr4::atn::ATNSimulator::ERROR.get() || !Kept(*target))
                continue;
            steps.emplace_back(StepSymbol(token), target);
        }
        // Step does a binary search over these rows, so they must be in symbol order. The sort
        // also keeps the numbering of the targets independent of the order in which the edges are
        // held.
        std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [symbol, target] : steps)
            tables.steps.push_back({static_cast<uint16_t>(symbol), Number(target)});
        written.count = static_cast<uint16_t>(steps.size());
    }

    PreparedTables& tables;
    std::unordered_map<const antlr4::dfa::DFAState*, uint32_t> numbers;
    std::vector<const antlr4::dfa::DFAState*> order;
};

// std::array, which may be empty.
template <class Row, class Write>
void AppendArray(std::string& source, const char* type, const char* name, const std::vector<Row>& rows,
                 Write write) {
    // The doubled braces are for std::array and the plain array inside it; each row then adds a
    // pair of its own.
    source += "constexpr std::array<" + std::string(type) + ", " + std::to_string(rows.size()) + "> " + name +
              "{{\n";
    for (const Row& row : rows) {
        source += "    {";
        write(source, row);
        source += "},\n";
    }
    source += "}};\n";
}

} // namespace

// The rows are read where they lie and not copied, so the arrays must outlive this object.
PreparedPredictions::PreparedPredictions(const PreparedStart* starts_, size_t startCount,
                                         const PreparedState* states_, size_t stateCount_,
                                         const PreparedStep* steps_, const PreparedPredicate* predicates_)
    : starts(starts_), states(states_), stateCount(stateCount_), steps(steps_), predicates(predicates_) {
    IndexDecisions(startCount);
}

// The pointers lead into the vectors of own after the move, so own has to be declared ahead of
// them in the class: members are initialized in order of declaration.
PreparedPredictions::PreparedPredictions(PreparedTables tables)
    : own(std::move(tables)), starts(own.starts.data()), states(own.states.data()),
      stateCount(own.states.size()), steps(own.steps.data()), predicates(own.predicates.data()) {
    IndexDecisions(own.starts.size());
}

// Makes decisionStarts[d] to decisionStarts[d + 1] the range of starts of decision d; this needs
// starts sorted by decision. For starts of decisions 0, 2, 2 the first loop leaves 0, 3, 1, 3, and
// the second pulls the gap down to 0, 1, 1, 3, so decision 1 gets the empty range from 1 to 1.
void PreparedPredictions::IndexDecisions(size_t startCount) {
    const size_t decisions = startCount == 0 ? 0 : size_t(starts[startCount - 1].decision) + 1;
    decisionStarts.assign(decisions + 1, static_cast<uint32_t>(startCount));
    for (size_t at = startCount; at-- > 0;)
        decisionStarts[starts[at].decision] = static_cast<uint32_t>(at);
    for (size_t decision = decisions; decision-- > 0;)
        decisionStarts[decision] = std::min(decisionStarts[decision], decisionStarts[decision + 1]);
}

// The runtime's walk (execATN) over the kept steps, reading the input as it
// does (a token stream finds the k-th token ahead by walking to it) and
// putting it back where it was. An EOF is not read past, so a step on it to
// a state that goes on would read it again: that is left to the runtime.
size_t PreparedPredictions::Predict(size_t decision, int precedence, antlr4::TokenStream& input,
                                    bool sll) const {
    const PreparedState* state = Start(decision, precedence);
    if (state == nullptr) return 0;
    const size_t at = input.index();
    size_t answer = 0;
    for (;;) {
        const size_t token = input.LA(1);
        state = Step(*state, StepSymbol(token));
        // A missing step ends the walk without an answer. So does a conflicted state, unless the
        // caller asked for SLL, where the alternative found without full context is good enough.
        if (state == nullptr || (state->kind != PreparedState::kGoesOn && state->conflicted && !sll)) break;
        if (state->kind != PreparedState::kGoesOn) {
            answer = state->kind == PreparedState::kPredicts ? state->alternative : Weigh(*state, precedence);
            break;
        }
        if (token == antlr4::Token::EOF) break;
        input.consume();
    }
    if (input.index() != at) input.seek(at);
    return answer;
}

const PreparedState* PreparedPredictions::Start(size_t decision, int precedence) const {
    // The last entry of decisionStarts only closes the last range, hence the + 1. Without any
    // starts it is the sole entry, and every decision is turned away here.
    if (decision + 1 >= decisionStarts.size()) return nullptr;
    // A start of precedence -1 fits any precedence; the others must match exactly, and a
    // precedence not met while learning gives null.
    for (uint32_t at = decisionStarts[decision]; at < decisionStarts[decision + 1]; ++at)
        if (starts[at].precedence < 0 || starts[at].precedence == precedence)
            return starts[at].state < stateCount ? &states[starts[at].state] : nullptr;
    return nullptr;
}

const PreparedState* PreparedPredictions::Step(const PreparedState& state, size_t symbol) const {
    const PreparedStep* first = steps + state.first;
    const PreparedStep* last = first + state.count;
    const PreparedStep* found = std::lower_bound(
        first, last, symbol, [](const PreparedStep& step, size_t wanted) { return step.symbol < wanted; });
    if (found == last || found->symbol != symbol || found->target >= stateCount) return nullptr;
    return &states[found->target];
}

// The first alternative whose predicate passes, as the parser's precpred
// weighs it; 0 when none does (the runtime's prediction fails then).
size_t PreparedPredictions::Weigh(const PreparedState& state, int precedence) const {
    size_t chosen = 0;
    for (const PreparedPredicate* predicate = predicates + state.first;
         predicate != predicates + state.first + state.count; ++predicate) {
        // At precedence 3, the predicates (level 2, alternative 1), (5, 2) and (-1, 3) give 2: the
        // first is below the precedence, and of the two that pass the lower alternative wins,
        // wherever it stands in the row.
        if (predicate->level >= 0 && predicate->level < precedence) continue;
        if (chosen == 0 || predicate->alternative < chosen) chosen = predicate->alternative;
    }
    return chosen;
}

// Numbers the starts of all decisions first and only then writes states, so the starts take the
// lowest numbers. Starts come out in the order of the given decisions, which IndexDecisions needs
// to be ascending.
PreparedTables LearntTables(const std::vector<antlr4::dfa::DFA>& decisions) {
    PreparedTables tables;
    TableWriter writer(tables);
    for (const antlr4::dfa::DFA& dfa : decisions) {
        // A decision that no parse has had to predict yet has no start state and gets no row.
        if (dfa.s0 == nullptr) continue;
        const auto decision = static_cast<uint16_t>(dfa.decision);
        if (!dfa.isPrecedenceDfa()) {
            if (Kept(*dfa.s0)) tables.starts.push_back({decision, -1, writer.Number(dfa.s0)});
            continue;
        }
        // A precedence decision's start holds a step to the start for
        // each precedence.
        std::vector<std::pair<size_t, const antlr4::dfa::DFAState*>> byPrecedence(dfa.s0->edges.begin(),
                                                                                  dfa.s0->edges.end());
        // Sorted so that the rows and state numbers do not depend on the order of the edges. Each
        // precedence occurs once, so the pointers are never compared.
        std::sort(byPrecedence.begin(), byPrecedence.end());
        for (const auto& [precedence, start] : byPrecedence) {
            if (start == nullptr || start == antlr4::atn::ATNSimulator::ERROR.get() || !Kept(*start) ||
                precedence > size_t(std::numeric_limits<int16_t>::max()))
                continue;
            tables.starts.push_back({decision, static_cast<int16_t>(precedence), writer.Number(start)});
        }
    }
    writer.WriteStates();
    return tables;
}

// Returns the index of the first text that had errors, or texts.size() when all parsed; later
// texts are still parsed after a failure. With no texts, learnt is left as it was. It empties the
// grammar's shared tables, so no other parser of the grammar may be running.
size_t LearnPredictions(const std::vector<std::string>& texts, PreparedTables& learnt) {
    const PreparedPredictions* before = PreparedOrlinPredictions();
    // Installed tables would answer predictions themselves and the runtime would learn nothing
    // from those, so they are put aside until the end.
    UsePreparedOrlinPredictions(nullptr);
    size_t failed = texts.size();
    for (size_t at = 0; at < texts.size(); ++at) {
        CompileContext context;
        OrlinParse parse(texts[at], context);
        auto& simulator = *parse.Parser().getInterpreter<antlr4::atn::ParserATNSimulator>();
        // Only the first text starts from empty tables; what each parse learns then stays for the
        // next, and the tables taken at the last text cover them all.
        if (at == 0) ClearPredictionsOver(simulator, 0);
        // Read before the parse ends: its end empties tables over the limit.
        parse.Run([&](OrlinParser& parser) {
            antlr4::ParserRuleContext* tree = parser.compileUnit();
            if (at + 1 == texts.size()) learnt = LearntTables(simulator.decisionToDFA);
            return tree;
        });
        if (parse.HasErrors() && failed == texts.size()) failed = at;
    }
    UsePreparedOrlinPredictions(before);
    return failed;
}

// Each writer prints its fields in the order they are listed in, which must be the order of the
// struct's members, as the output is aggregate initialization. A start of decision 4, precedence
// -1 and state 7 becomes "{4, -1, 7},".
std::string PreparedTablesSource(const PreparedTables& tables) {
    std::string source;
    AppendArray(source, "PreparedStart", "kPreparedStarts", tables.starts,
                [](std::string& out, const PreparedStart& row) {
                    out += std::to_string(row.decision) + ", " + std::to_string(row.precedence) + ", " +
                           std::to_string(row.state);
                });
    AppendArray(source, "PreparedState", "kPreparedStates", tables.states,
                [](std::string& out, const PreparedState& row) {
                    // Indexed by the value of kind, so the names must stay in the order of the
                    // enumerators.
                    static const char* const kinds[] = {"PreparedState::kGoesOn", "PreparedState::kPredicts",
                                                        "PreparedState::kWeighsPredicates"};
                    out += std::to_string(row.first) + ", " + std::to_string(row.count) + ", " +
                           std::to_string(row.alternative) + ", " + kinds[row.kind] + ", " +
                           (row.conflicted ? "true" : "false");
                });
    AppendArray(source, "PreparedStep", "kPreparedSteps", tables.steps,
                [](std::string& out, const PreparedStep& row) {
                    out += std::to_string(row.symbol) + ", " + std::to_string(row.target);
                });
    AppendArray(source, "PreparedPredicate", "kPreparedPredicates", tables.predicates,
                [](std::string& out, const PreparedPredicate& row) {
                    out += std::to_string(row.level) + ", " + std::to_string(row.alternative);
                });
    return source;
}

// Null turns prepared predictions off. The release here pairs with the acquire in
// PreparedOrlinPredictions, so a thread that sees the pointer also sees the finished tables behind
// it.
void UsePreparedOrlinPredictions(const PreparedPredictions* tables) {
    installed.store(tables, std::memory_order_release);
}

const PreparedPredictions* PreparedOrlinPredictions() {
    return installed.load(std::memory_order_acquire);
}
