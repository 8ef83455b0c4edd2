#pragma once

// The code points the lexer reads, decoded from a script's UTF-8 text. The
// runtime's own decoding throws on a malformed byte; here each malformed
// sequence becomes U+FFFD, which no token outside a string or a comment
// accepts, so bad bytes end in an ordinary lexical error at their place.
// The text ends at its first NUL byte: no script holds one, and a text full
// of them (a binary file) would otherwise cost one recovery per byte. The
// lexer reports that end as an error of its own. Given the stand-ins of its
// lexer's grammar, the stream shows the lexer a character's stand-in in its
// place (CharStandIns.h); the text of what it reads stays the text's own.

#include "ANTLRInputStream.h"

#include <string_view>

class CharStandIns;

class OrlinInputStream : public antlr4::ANTLRInputStream {
public:
    explicit OrlinInputStream(std::string_view utf8);

    // The stand-ins must outlive the stream.
    void LexWith(const CharStandIns& standIns_) { standIns = &standIns_; }
    size_t LA(ssize_t i) override;

    // True when the text went on past a NUL byte that ended it here.
    bool EndsAtNul() const { return endsAtNul; }

private:
    bool endsAtNul = false;
    const CharStandIns* standIns = nullptr;
};
