#pragma once

// One parse of Lua text, set up the same way by the editor service and the
// global-name report: the text as code points, the lexer drained into a token
// list (EOF last, each token's index its place in the list), a token stream
// from the first token not on the hidden channel, and the parser in SLL
// prediction mode with the Lua error listener as its only listener, so
// nothing goes to standard error. The parser's shared decision tables are not
// safe to grow from two threads at once, so lexing and parsing run under one
// lock; the tree is the parse's own afterwards.
//
// The parser is recursive: beyond kMaxLuaOpenBrackets open brackets the text
// is refused at that bracket, and rules nested deeper than kMaxLuaNesting
// (including the left operands of a long operator chain, which the visitors
// walk recursively) stop the parse there. Either way the error is reported
// like a syntax error and the tree still covers what was read.
//
// A long text's parse tree is never alive whole when the caller takes each
// statement of the chunk's own block as the parser closes it: its parse
// nodes are freed at the parser's next step, and the tree keeps the rest
// (the chunk, its block, a final return). The tokens are the front end's
// compact ones (OrlinToken.h).
//
// The parser's decision tables grow with every new shape of text
// (PredictionCache.h): a parse that leaves more states in them than the
// limit empties them before it lets go of the lock. The lexer's tables have
// a bound of their own, the sets of its grammar's states.

#include "orlin/frontend/TTokenStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LuaLexer;
class LuaParser;
class OrlinInputStream;
namespace antlr4 {
class ParserRuleContext;
}

constexpr size_t kMaxLuaOpenBrackets = 200;
constexpr size_t kMaxLuaNesting = 1000;
// A state with its contexts takes some 5 KB, so the tables stay near 100 MB
// at most; a session's real scripts seldom teach them a few thousand, while
// a fuzzer's junk teaches a few an input, and a lower limit made it relearn
// the common ones too often.
constexpr size_t kMaxLuaPredictionStates = 20000;

// The token types the bracket limit counts: '(', '[' and '{', and their
// closings.
bool LuaOpensBracket(size_t type);
bool LuaClosesBracket(size_t type);

// The lock every Lua lexer and parser runs under.
std::mutex& LuaParseLock();

// The most states a parse leaves in the decision tables:
// kMaxLuaPredictionStates unless set (a test's texts fill a smaller limit).
void SetLuaPredictionLimit(size_t states);

struct LuaSyntaxError {
    std::string message;
    // 0 warning, 1 error; syntax errors are warnings.
    int32_t severity = 0;
    // The offending token's index in the token list, -1 when it has none.
    int32_t firstToken = -1;
    int32_t lastToken = -1;
};

class LuaErrorListener;
class LuaNestingGuard;
class LuaStatementRelease;

// A statement of the chunk's own block, closed by the parser.
using LuaStatementDone = std::function<void(antlr4::ParserRuleContext* statement)>;

// Told of each statement of the text's top level as the parse reads it, to
// take the text apart into statements that can be parsed again alone.
class LuaTopLevelWatch {
public:
    virtual ~LuaTopLevelWatch() = default;
    // Every token of the text, before the parser reads the first.
    virtual void Lexed(const TokenList& tokens) = 0;
    // A statement (or the closing return) begins at the token, after as many
    // syntax errors were reported.
    virtual void StatementBegins(size_t token, size_t errorsBefore) = 0;
    // A statement ended. next is the next token on the default channel;
    // furthest the furthest token the parser has looked at so far;
    // recovering whether it is still recovering from a syntax error. True
    // ends the text before next: the parse finds the end of its input there.
    virtual bool StatementEnded(size_t next, size_t furthest, bool recovering) = 0;
};

class LuaParse {
public:
    // statementDone, when given, takes each statement of the chunk's own
    // block as it closes; the tree no longer holds them afterwards. The
    // watch, when given, hears of every statement of the top level.
    explicit LuaParse(std::string_view text, LuaStatementDone statementDone = {},
                      LuaTopLevelWatch* watch = nullptr);
    ~LuaParse();
    LuaParse(const LuaParse&) = delete;
    LuaParse& operator=(const LuaParse&) = delete;

    // The chunk: a tree for the whole text, with error nodes where it did
    // not fit. Its type is LuaParser::ChunkContext.
    antlr4::ParserRuleContext* Chunk() const { return chunk; }
    const TokenList& Tokens() const { return tokens; }
    const std::vector<LuaSyntaxError>& Errors() const;
    LuaParser& Parser() { return *parser; }
    // Whether the parse stopped early at too deep a nesting: nothing after
    // that place was read.
    bool StoppedTooDeep() const { return stoppedTooDeep; }

private:
    std::unique_ptr<OrlinInputStream> input;
    std::unique_ptr<LuaLexer> lexer;
    TokenList tokens;
    std::unique_ptr<TTokenStream> stream;
    std::unique_ptr<LuaErrorListener> listener;
    std::unique_ptr<LuaNestingGuard> guard;
    std::unique_ptr<LuaStatementRelease> release;
    std::unique_ptr<LuaParser> parser;
    antlr4::ParserRuleContext* chunk = nullptr;
    bool stoppedTooDeep = false;
};

// All tokens of the text, EOF last, without parsing (under the parse lock).
// The lexer and its input go with the returned object.
class LuaLexed {
public:
    explicit LuaLexed(std::string_view text);
    ~LuaLexed();
    const TokenList& Tokens() const { return tokens; }

private:
    std::unique_ptr<OrlinInputStream> input;
    std::unique_ptr<LuaLexer> lexer;
    TokenList tokens;
};
