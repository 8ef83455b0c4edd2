#include "orlin/frontend/CharStandIns.h"

#include "Lexer.h"
#include "atn/ATN.h"
#include "atn/ATNState.h"
#include "atn/Transition.h"
#include "misc/IntervalSet.h"

#include <algorithm>
#include <iterator>

namespace {

using Transitions = std::vector<const antlr4::atn::Transition*>;

// The transitions that read a character; the others are taken without one.
Transitions CharTransitions(const antlr4::atn::ATN& atn) {
    Transitions found;
    for (const antlr4::atn::ATNState* state : atn.states) {
        if (state == nullptr) continue;
        for (const antlr4::atn::Transition* transition : state->transitions)
            if (!transition->isEpsilon()) found.push_back(transition);
    }
    return found;
}

// Which of the transitions take c.
std::vector<bool> Taking(const Transitions& transitions, size_t c) {
    std::vector<bool> taken;
    taken.reserve(transitions.size());
    for (const antlr4::atn::Transition* transition : transitions)
        taken.push_back(transition->matches(c, antlr4::Lexer::MIN_CHAR_VALUE, antlr4::Lexer::MAX_CHAR_VALUE));
    return taken;
}

// Where the characters above ASCII stop being alike: wherever a set the
// grammar names starts or ends.
std::vector<size_t> RangeStarts(const Transitions& transitions) {
    std::vector<size_t> starts{CharStandIns::kLastAscii + 1};
    for (const antlr4::atn::Transition* transition : transitions) {
        const antlr4::misc::IntervalSet label = transition->label();
        for (const antlr4::misc::Interval& interval : label.getIntervals()) {
            const auto first = static_cast<size_t>(interval.a),
                       pastLast = static_cast<size_t>(interval.b) + 1;
            for (const size_t start : {first, pastLast})
                if (start > CharStandIns::kLastAscii && start <= antlr4::Lexer::MAX_CHAR_VALUE)
                    starts.push_back(start);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

} // namespace

void CharStandIns::ReadRanges() const {
    const Transitions transitions = CharTransitions(atn);
    std::vector<std::vector<bool>> ascii;
    for (size_t c = 0; c <= kLastAscii; ++c)
        ascii.push_back(Taking(transitions, c));
    for (const size_t first : RangeStarts(transitions)) {
        const std::vector<bool> taken = Taking(transitions, first);
        // The lexer counts lines by the '\n' it reads, and NUL ends no text
        // here but is no character of one either.
        size_t standIn = 0;
        for (size_t c = 1; c <= kLastAscii && standIn == 0; ++c)
            if (c != '\n' && ascii[c] == taken) standIn = c;
        ranges.push_back({first, standIn});
    }
}

size_t CharStandIns::Lookup(size_t c) const {
    if (c > antlr4::Lexer::MAX_CHAR_VALUE) return c;
    std::call_once(rangesRead, [this] { ReadRanges(); });
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](size_t value, const Range& range) { return value < range.first; });
    const size_t standIn = std::prev(after)->standIn;
    return standIn != 0 ? standIn : c;
}
