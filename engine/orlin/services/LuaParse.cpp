#include "orlin/services/LuaParse.h"

#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/PredictionCache.h"
#include "orlin/services/LuaErrorListener.h"

#include "LuaLexer.h"
#include "LuaParser.h"

#include "Exceptions.h"
#include "DefaultErrorStrategy.h"
#include "tree/ParseTreeListener.h"

// Counts the open rule contexts of the parse (a left-recursive rule's loop
// opens one per operator it takes in) and stops the parse by ending the
// stream where they nest too deep.
// The watch of the top-level statements hears of those at this depth:
// chunk, block, statement.
constexpr size_t kTopLevelStatementDepth = 3;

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

namespace {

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

LuaParse::LuaParse(std::string_view text, LuaTopLevelWatch* watch)
    : input(std::make_unique<OrlinInputStream>(text)), listener(std::make_unique<LuaErrorListener>()) {
    std::lock_guard<std::mutex> hold(LuaParseLock());
    lexer = std::make_unique<LuaLexer>(input.get());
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
    chunk = parser->chunk();
    stoppedTooDeep = stoppedTooDeep || guard->Stopped();
    ClearPredictionsOver(*parser->getInterpreter<antlr4::atn::ParserATNSimulator>(), predictionLimit);
}

LuaParse::~LuaParse() = default;

const std::vector<LuaSyntaxError>& LuaParse::Errors() const {
    return listener->errors;
}

LuaLexed::LuaLexed(std::string_view text) : input(std::make_unique<OrlinInputStream>(text)) {
    std::lock_guard<std::mutex> hold(LuaParseLock());
    lexer = std::make_unique<LuaLexer>(input.get());
    lexer->removeErrorListeners();
    tokens = DrainTokens(*lexer);
}

LuaLexed::~LuaLexed() = default;
