#pragma once

// The runtime keeps the steps its decision tables have learnt, from a state
// on a symbol, in a hash map per state, read under a lock: the lexer asks it
// once for every character of a script and the parser for every token of
// every prediction, a tenth of a parse's time. A lexer or parser instance
// keeps the steps it has looked up in plain arrays, indexed by the state's
// number and the symbol, and asks the runtime only for a step it has not
// seen. Only found steps are kept (a step not yet learnt may be learnt by the
// next lookup), so an instance never answers otherwise than the runtime.
// Per instance, so that no lock is needed: the states belong to the
// grammar's shared tables, which must not be emptied while the instance
// uses what it kept (Forget drops it).

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace antlr4::dfa {
class DFAState;
} // namespace antlr4::dfa

template <size_t kSymbols> class DenseEdges {
public:
    // The step kept for the state of the table and the symbol (its index
    // below kSymbols), else what lookup(state, symbol) finds, which is
    // kept when it is a step.
    template <class Lookup>
    antlr4::dfa::DFAState* Find(size_t table, size_t stateNumber, size_t index, Lookup lookup) {
        // The runtime numbers a table's states from 0; its error state is
        // past them all.
        if (index >= kSymbols || stateNumber >= kMostStates) return lookup();
        if (table >= tables.size()) tables.resize(table + 1);
        std::vector<std::unique_ptr<Row>>& rows = tables[table];
        if (stateNumber >= rows.size()) rows.resize(stateNumber + 1);
        std::unique_ptr<Row>& row = rows[stateNumber];
        if (row == nullptr) row = std::make_unique<Row>();
        antlr4::dfa::DFAState*& kept = (*row)[index];
        if (kept == nullptr) kept = lookup();
        return kept;
    }

    void Forget() { tables.clear(); }

private:
    static constexpr size_t kMostStates = 1 << 16;
    using Row = std::array<antlr4::dfa::DFAState*, kSymbols>;
    std::vector<std::vector<std::unique_ptr<Row>>> tables;
};
