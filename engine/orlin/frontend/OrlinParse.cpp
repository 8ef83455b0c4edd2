#include "orlin/frontend/OrlinParse.h"

#include "orlin/frontend/ErrorListener.h"
#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/ParseGuard.h"

#include "OrlinLexer.h"
#include "OrlinParser.h"

#include <string>

namespace {

void SetPredictionMode(OrlinParser& parser, antlr4::atn::PredictionMode mode) {
    parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(mode);
}

} // namespace

OrlinParse::OrlinParse(std::string_view text, CompileContext& context)
    : input(std::make_unique<OrlinInputStream>(text)),
      // Nothing past a NUL byte is read, nor quoted in a message.
      listener(std::make_unique<ErrorListener>(std::string(text.substr(0, text.find('\0'))), &context)),
      lexer(std::make_unique<OrlinLexer>(input.get())) {
    lexer->removeErrorListeners();
    lexer->addErrorListener(listener.get());
    tokens = DrainTokens(*lexer);
    stream = std::make_unique<TTokenStream>(lexer.get(), &tokens);
    RefuseTooDeepNesting(tokens, *stream, *listener);
    parser = std::make_unique<OrlinParser>(stream.get());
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
