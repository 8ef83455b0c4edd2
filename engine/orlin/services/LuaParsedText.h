#pragma once

// What the Lua service keeps of its text between two edits: every token's
// type and bytes, the syntax errors and the scope tree, taken apart into
// the statements of the top level. An update after an edit reads again only
// from the statement the edit touched, until the parse is back where the
// last one was (the same statement beginning at the same bytes, the parser
// in the same state); the statements before and after are kept, their token
// indexes shifted. What it keeps is what a parse of the whole text gives.
//
// The parse of the top level is the same for a statement whichever text
// follows it, as long as the parser starts it in its plain state (not
// recovering from an error, no brackets open) and looks at no token after
// the ones it reads. Each statement notes how far the parser looked while
// it read it, and whether it began so: an edit is read again from the last
// statement before it that the edit cannot have changed, and the parse
// stops at the first statement after it that began so in the last parse and
// begins so again, before the parser has looked at the end of what was lexed
// for it.

#include "orlin/services/LuaParse.h"
#include "orlin/services/LuaScopeTree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct LuaStatementUnit {
    // Its statement's first token (the first unit's: token 0); the unit runs
    // to the next one's, so the hidden tokens after a statement are its own.
    int32_t firstToken = 0;
    // The furthest token the parser had looked at when the statement ended.
    int32_t lookahead = 0;
    // Brackets open before its first token, as the bracket limit counts them.
    int32_t brackets = 0;
    // The first of its syntax errors (those reported while it was read) in
    // the list of all.
    int32_t firstError = 0;
    // How many children and blocks of the root scope are its statement's.
    int32_t children = 0;
    int32_t blocks = 0;
    // The parser began it right after the statement before, not recovering
    // from an error.
    bool cleanStart = true;
};

class LuaParsedText {
public:
    // The spans are the service's: two per token (its first and last byte),
    // in token order, the end of input left out.
    explicit LuaParsedText(std::vector<int32_t>& spans);
    ~LuaParsedText();
    LuaParsedText(const LuaParsedText&) = delete;
    LuaParsedText& operator=(const LuaParsedText&) = delete;

    // Brings the tokens, spans, errors and scope tree up to the text. The
    // scope tree is left unresolved where it changed: the caller resolves
    // it again (LookupVars). Before a parse of the whole text, beforeWhole
    // lets the caller let go of what it built on the last one; this one's
    // goes too.
    void Update(const std::string& text, const std::function<void()>& beforeWhole = {});
    void Clear();

    LScopeNode* Root() const { return root.get(); }
    // Every token, the end of input last.
    size_t TokenCount() const { return types.size(); }
    size_t TokenType(size_t token) const { return types[token]; }
    const std::vector<LuaSyntaxError>& Errors() const { return errors; }
    const std::vector<LuaStatementUnit>& Units() const { return units; }
    // The tokens the last update lexed (all of them after a whole parse).
    size_t TokensLexed() const { return tokensLexed; }

private:
    struct Region;

    void ParseWhole(const std::string& text);
    bool ParseEdited(const std::string& text);
    // The byte its first token begins at (0 for the first unit).
    int32_t UnitStart(size_t unit) const;
    // Replaces the units from first to before end with what the region read.
    void Splice(Region& region, size_t first, size_t end, int32_t byteDelta);

    std::vector<int32_t>& spans;
    std::string parsed;
    std::vector<uint16_t> types;
    std::vector<LuaStatementUnit> units;
    std::vector<LuaSyntaxError> errors;
    std::unique_ptr<LScopeNode> root;
    // The last parse can be updated: it read the whole text, not cut short by
    // a nesting limit or a NUL byte.
    bool updatable = false;
    size_t tokensLexed = 0;
};
