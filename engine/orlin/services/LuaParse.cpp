#include "orlin/services/LuaParse.h"

#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/OrlinToken.h"
#include "orlin/frontend/PredictionCache.h"
#include "orlin/services/LuaErrorListener.h"

#include "LuaLexer.h"
#include "LuaParser.h"

#include "Exceptions.h"
#include "DefaultErrorStrategy.h"
#include "tree/ParseTreeListener.h"

// The watch of the top-level statements hears of those at this depth:
// chunk, block, statement.
constexpr size_t kTopLevelStatementDepth = 3;

// Counts the open rule contexts of the parse (a left-recursive rule's loop
// opens one per operator it takes in) and stops the parse by ending the
// stream where they nest too deep. It tells the watch of the top level's
// statements; on a rule's exit the parser calls it after the statements'
// release (listeners hear of exits in reverse order), while the closed
// statement's context is still alive.

class LuaNestingGuard : public antlr4::tree::ParseTreeListener {
public:
    LuaNestingGuard(antlr4::Parser& parser_, TTokenStream& stream_, const LuaErrorListener& listener_,
                    LuaTopLevelWatch* watch_)
        : parser(parser_), stream(stream_), listener(listener_), watch(watch_) {}

    void enterEveryRule(antlr4::ParserRuleContext* context) override {
        ++depth;
        if (depth == kTopLevelStatementDepth && watch != nullptr && IsStatement(context))
            watch->StatementBegins(context->getStart()->getTokenIndex(), listener.errors.size());
        if (depth <= kMaxLuaNesting || stopped) return;
        stopped = true;
        antlr4::Token* token = stream.LT(1);
        parser.getErrorListenerDispatch().syntaxError(
            &parser, token, token->getLine(), token->getCharPositionInLine(),
            "nesting too deep: more than " + std::to_string(kMaxLuaNesting) + " levels", nullptr);
        stream.CutAt(stream.index());
    }
    void exitEveryRule(antlr4::ParserRuleContext* context) override {
        if (depth == kTopLevelStatementDepth && watch != nullptr && IsStatement(context) &&
            watch->StatementEnded(stream.index(), stream.Furthest(), parser.getErrorHandler()->inErrorRecoveryMode(&parser)))
            stream.CutAt(stream.index());
        if (depth > 0) --depth;
    }
    void visitTerminal(antlr4::tree::TerminalNode*) override {}
    void visitErrorNode(antlr4::tree::ErrorNode*) override {}

    bool Stopped() const { return stopped; }

private:
    static bool IsStatement(const antlr4::ParserRuleContext* context) {
        return context->getRuleIndex() == LuaParser::RuleStat || context->getRuleIndex() == LuaParser::RuleRetstat;
    }

    antlr4::Parser& parser;
    TTokenStream& stream;
    const LuaErrorListener& listener;
    LuaTopLevelWatch* watch;
    size_t depth = 0;
    bool stopped = false;
};

// Hands each statement of the chunk's own block to the caller once the
// parser has closed it, and frees its nodes at the parser's next step (the
// parser still reads the closed context). The nodes made from the block on
// go to a tracker of the parser's per statement: the one a statement closes
// holds its nodes and the error nodes the block's recovery added before it,
// all of them among the block's children from the last statement on.
class LuaStatementRelease : public antlr4::tree::ParseTreeListener {
public:
    LuaStatementRelease(antlr4::Parser& parser_, LuaStatementDone done_)
        : parser(parser_), done(std::move(done_)) {}
    ~LuaStatementRelease() override {
        closed.reset();
        chunkNodes.reset();
    }

    void enterEveryRule(antlr4::ParserRuleContext* context) override {
        closed.reset();
        if (block != nullptr || context->getRuleIndex() != LuaParser::RuleBlock ||
            context->parent == nullptr ||
            static_cast<antlr4::RuleContext*>(context->parent)->getRuleIndex() != LuaParser::RuleChunk)
            return;
        block = context;
        chunkNodes = TakeParserNodes();
    }
    void exitEveryRule(antlr4::ParserRuleContext* context) override {
        closed.reset();
        if (block == nullptr || context->parent != block || context->getRuleIndex() != LuaParser::RuleStat)
            return;
        done(context);
        block->children.clear();
        closed = TakeParserNodes();
    }
    void visitTerminal(antlr4::tree::TerminalNode*) override { closed.reset(); }
    void visitErrorNode(antlr4::tree::ErrorNode*) override { closed.reset(); }
    void ParseEnded() { closed.reset(); }

private:
    antlr4::tree::ParseTreeTracker TakeParserNodes() {
        antlr4::tree::ParseTreeTracker taken = std::move(parser.getTreeTracker());
        parser.getTreeTracker() = antlr4::tree::ParseTreeTracker();
        return taken;
    }

    antlr4::Parser& parser;
    LuaStatementDone done;
    antlr4::ParserRuleContext* block = nullptr;
    // The chunk's and the block's, freed with the parse; the statement's
    // that closed last.
    antlr4::tree::ParseTreeTracker chunkNodes;
    antlr4::tree::ParseTreeTracker closed;
};

namespace {

// The generated lexer with the front end's compact tokens.
class LuaCompactLexer : public LuaLexer {
public:
    using LuaLexer::LuaLexer;
    antlr4::Token* emit() override { return tokenMaker.Emit(*this, _text); }

private:
    OrlinTokenMaker tokenMaker;
};

// Read and set under the parse lock.
size_t predictionLimit = kMaxLuaPredictionStates;

// The token that opens bracket kMaxLuaOpenBrackets + 1, or the list's size.
size_t TooDeepBracket(const TokenList& tokens) {
    size_t open = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const size_t type = tokens[i]->getType();
        if (LuaOpensBracket(type) && ++open > kMaxLuaOpenBrackets) return i;
        if (LuaClosesBracket(type) && open > 0) --open;
    }
    return tokens.size();
}

} // namespace

bool LuaOpensBracket(size_t type) {
    return type == LuaLexer::T7 || type == LuaLexer::T9 || type == LuaLexer::T11;
}

bool LuaClosesBracket(size_t type) {
    return type == LuaLexer::T8 || type == LuaLexer::T10 || type == LuaLexer::T12;
}

std::mutex& LuaParseLock() {
    static std::mutex lock;
    return lock;
}

void SetLuaPredictionLimit(size_t states) {
    std::lock_guard<std::mutex> hold(LuaParseLock());
    predictionLimit = states;
}

LuaParse::LuaParse(std::string_view text, LuaStatementDone statementDone, LuaTopLevelWatch* watch)
    : input(std::make_unique<OrlinInputStream>(text)), listener(std::make_unique<LuaErrorListener>()) {
    std::lock_guard<std::mutex> hold(LuaParseLock());
    lexer = std::make_unique<LuaCompactLexer>(input.get());
    lexer->removeErrorListeners();
    tokens = DrainTokens(*lexer);
    if (watch != nullptr) watch->Lexed(tokens);
    stream = std::make_unique<TTokenStream>(lexer.get(), &tokens);
    parser = std::make_unique<LuaParser>(stream.get());
    parser->getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
        antlr4::atn::PredictionMode::SLL);
    parser->removeErrorListeners();
    parser->addErrorListener(listener.get());
    const size_t deep = TooDeepBracket(tokens);
    if (deep < tokens.size()) {
        antlr4::Token* token = tokens[deep].get();
        listener->syntaxError(parser.get(), token, token->getLine(), token->getCharPositionInLine(),
                              "nesting too deep: more than " + std::to_string(kMaxLuaOpenBrackets) +
                                  " open brackets",
                              nullptr);
        stream->CutAt(deep);
        stoppedTooDeep = true;
    }
    guard = std::make_unique<LuaNestingGuard>(*parser, *stream, *listener, watch);
    parser->addParseListener(guard.get());
    if (statementDone) {
        release = std::make_unique<LuaStatementRelease>(*parser, std::move(statementDone));
        parser->addParseListener(release.get());
    }
    chunk = parser->chunk();
    if (release) release->ParseEnded();
    stoppedTooDeep = stoppedTooDeep || guard->Stopped();
    ClearPredictionsOver(*parser->getInterpreter<antlr4::atn::ParserATNSimulator>(), predictionLimit);
}

LuaParse::~LuaParse() = default;

const std::vector<LuaSyntaxError>& LuaParse::Errors() const {
    return listener->errors;
}

LuaLexed::LuaLexed(std::string_view text) : input(std::make_unique<OrlinInputStream>(text)) {
    std::lock_guard<std::mutex> hold(LuaParseLock());
    lexer = std::make_unique<LuaCompactLexer>(input.get());
    lexer->removeErrorListeners();
    tokens = DrainTokens(*lexer);
}

LuaLexed::~LuaLexed() = default;
