#pragma once

// The runtime's lexer keeps the steps it has learnt in tables indexed by
// character up to 127 only: any other character is run through the whole
// lexer grammar each time it is read, the slowest path a lexer has. To a
// grammar most characters above 127 are all alike: every transition either
// takes all of them or none (they fall in the same "any but ..." sets), and
// often an ASCII character the grammar names nowhere takes exactly the same
// transitions. Such a character can be lexed as that ASCII stand-in: the
// lexer makes the same tokens with the same ends, and their text comes from
// the stream's own code points. A character no ASCII one stands in for (one
// a set names, as a line separator) is lexed as itself.

#include <cstddef>
#include <mutex>
#include <vector>

namespace antlr4::atn {
class ATN;
} // namespace antlr4::atn

class CharStandIns {
public:
    // Reads the transitions of the lexer's grammar, which it keeps, when the
    // first character above ASCII is asked for: most scripts have none.
    explicit CharStandIns(const antlr4::atn::ATN& lexerAtn) : atn(lexerAtn) {}

    // The character the lexer may read in place of c: c itself for ASCII,
    // for the end of the input and for a character without a stand-in.
    size_t For(size_t c) const {
        if (c <= kLastAscii) return c;
        return Lookup(c);
    }

    static constexpr size_t kLastAscii = 127;

private:
    size_t Lookup(size_t c) const;
    void ReadRanges() const;

    // From first up to the next range's first, every character takes the
    // same transitions; standIn is 0 where no ASCII character takes them.
    struct Range {
        size_t first;
        size_t standIn;
    };
    const antlr4::atn::ATN& atn;
    mutable std::once_flag rangesRead;
    // Sorted by first, the first from kLastAscii + 1.
    mutable std::vector<Range> ranges;
};
