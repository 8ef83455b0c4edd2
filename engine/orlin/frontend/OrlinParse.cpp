#include "orlin/frontend/OrlinParse.h"

#include "orlin/frontend/CharStandIns.h"
#include "orlin/frontend/ErrorListener.h"
#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/OrlinLexerSimulator.h"
#include "orlin/frontend/OrlinParserSimulator.h"
#include "orlin/frontend/ParseGuard.h"
#include "orlin/frontend/PredictionCache.h"

#include "OrlinLexer.h"
#include "OrlinParser.h"

#include <mutex>
#include <string>

namespace {

void SetPredictionMode(OrlinParser& parser, antlr4::atn::PredictionMode mode) {
    parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(mode);
}

// Counts the parses under way on every thread, so that the shared tables
// are emptied only between parses.
class ParseGate {
public:
    void Enter() {
        std::lock_guard<std::mutex> hold(lock);
        ++running;
    }
    void Leave(antlr4::atn::ParserATNSimulator& parser) {
        std::lock_guard<std::mutex> hold(lock);
        if (--running == 0) ClearPredictionsOver(parser, limit);
    }
    void SetLimit(size_t states) {
        std::lock_guard<std::mutex> hold(lock);
        limit = states;
    }

private:
    std::mutex lock;
    size_t running = 0;
    size_t limit = kMaxOrlinPredictionStates;
};

ParseGate& Gate() {
    static ParseGate gate;
    return gate;
}

const CharStandIns& StandInsOf(const OrlinLexer& lexer) {
    static const CharStandIns standIns(lexer.getATN());
    return standIns;
}

// One run of a start rule.
class RunningParse {
public:
    explicit RunningParse(OrlinParser& parser_) : parser(parser_) { Gate().Enter(); }
    ~RunningParse() { Gate().Leave(*parser.getInterpreter<antlr4::atn::ParserATNSimulator>()); }
    RunningParse(const RunningParse&) = delete;
    RunningParse& operator=(const RunningParse&) = delete;

private:
    OrlinParser& parser;
};

} // namespace

void SetOrlinPredictionLimit(size_t states) {
    Gate().SetLimit(states);
}

OrlinParse::OrlinParse(std::string_view text, CompileContext& context)
    : input(std::make_unique<OrlinInputStream>(text)),
      // Nothing past a NUL byte is read, nor quoted in a message.
      listener(std::make_unique<ErrorListener>(std::string(text.substr(0, text.find('\0'))), &context)),
      lexer(std::make_unique<OrlinLexer>(input.get())) {
    input->LexWith(StandInsOf(*lexer));
    UseOrlinLexerSimulator(*lexer);
    lexer->removeErrorListeners();
    lexer->addErrorListener(listener.get());
    tokens = DrainTokens(*lexer);
    stream = std::make_unique<TTokenStream>(lexer.get(), &tokens);
    RefuseTooDeepNesting(tokens, *stream, *listener);
    parser = std::make_unique<OrlinParser>(stream.get());
    simulator = &UseOrlinParserSimulator(*parser);
    SetPredictionMode(*parser, antlr4::atn::PredictionMode::SLL);
    parser->removeErrorListeners();
    parser->addErrorListener(listener.get());
    guard = std::make_unique<ParseGuard>(*parser, *stream);
    parser->addParseListener(guard.get());
}

OrlinParse::~OrlinParse() = default;

bool OrlinParse::HasErrors() const {
    return listener->hasErrors;
}

// The first try reports nothing and gives up at the first error; null when
// it did, or when it did not read the whole text.
antlr4::ParserRuleContext* OrlinParse::TrySll(const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule) {
    parser->removeErrorListeners();
    parser->setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
    guard->Restart(true);
    antlr4::ParserRuleContext* tree = nullptr;
    try {
        tree = rule(*parser);
    } catch (const antlr4::ParseCancellationException&) {
        tree = nullptr;
    }
    // A start rule without EOF (exp, block) stops where its input cannot
    // go on; whether it could have gone on is SLL's guess, so LL checks it.
    const bool failed = guard->Failed() || (tree != nullptr && stream->LA(1) != antlr4::Token::EOF);
    parser->setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
    parser->addErrorListener(listener.get());
    guard->Restart(false);
    return failed ? nullptr : tree;
}

antlr4::ParserRuleContext* OrlinParse::RunRule(const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule) {
    RunningParse running(*parser);
    simulator->Forget();
    SetPredictionMode(*parser, antlr4::atn::PredictionMode::SLL);
    if (antlr4::ParserRuleContext* tree = TrySll(rule)) return tree;
    parser->reset();
    // reset keeps the state number where the first try stopped; the start
    // rule would take it for the state that invoked it, and the error
    // recovery would walk up from there past the top of the tree.
    parser->setState(antlr4::atn::ATNState::INVALID_STATE_NUMBER);
    SetPredictionMode(*parser, antlr4::atn::PredictionMode::LL);
    return rule(*parser);
}

antlr4::ParserRuleContext* OrlinParse::RunRuleOnce(antlr4::atn::PredictionMode mode,
                                                const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule) {
    RunningParse running(*parser);
    simulator->Forget();
    SetPredictionMode(*parser, mode);
    return rule(*parser);
}
