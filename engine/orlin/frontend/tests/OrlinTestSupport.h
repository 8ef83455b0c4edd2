#pragma once

// What the front end's tests share: lexing a text into (type name, text)
// pairs or into every fact of its tokens, parsing it with one start rule, and
// printing an expression's grouping with parentheses.

#include "orlin/analysis/CompileContext.h"
#include "orlin/frontend/ErrorListener.h"
#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/OrlinParse.h"

#include "OrlinLexer.h"
#include "OrlinParser.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace orlin_test {

using TokenPair = std::pair<std::string, std::string>;

// A token's type, channel, start, stop, line, column and text.
using TokenFacts = std::tuple<size_t, size_t, size_t, size_t, size_t, size_t, std::string>;

inline std::vector<TokenFacts> FactsOf(const TokenList& tokens) {
    std::vector<TokenFacts> facts;
    for (const auto& token : tokens)
        facts.emplace_back(token->getType(), token->getChannel(), token->getStartIndex(),
                           token->getStopIndex(), token->getLine(), token->getCharPositionInLine(),
                           token->getText());
    return facts;
}

inline std::vector<std::string> MessagesOf(const CompileContext& context) {
    std::vector<std::string> messages;
    for (const CompileErrorRecord& error : context.errors)
        messages.push_back(error.message);
    return messages;
}

// The tokens of the runtime's own lexer over the text's own code points, as
// no parse lexes it; its errors go to context.
inline std::vector<TokenFacts> LexedPlainly(const std::string& text, CompileContext& context) {
    ErrorListener listener(text, &context);
    OrlinInputStream input(text);
    OrlinLexer lexer(&input);
    lexer.removeErrorListeners();
    lexer.addErrorListener(&listener);
    return FactsOf(DrainTokens(lexer));
}

// The tokens and error messages of the runtime's own lexer.
inline std::vector<TokenFacts> LexedAsWritten(const std::string& text, std::vector<std::string>& errors) {
    CompileContext context;
    const std::vector<TokenFacts> facts = LexedPlainly(text, context);
    errors = MessagesOf(context);
    return facts;
}

// The tokens of the text up to EOF (left out), each as its symbolic type
// name and its text; only the default channel unless all is set.
inline std::vector<TokenPair> Lex(std::string_view text, bool all = false) {
    CompileContext context;
    OrlinParse parse(text, context);
    const antlr4::dfa::Vocabulary& vocabulary = parse.Parser().getVocabulary();
    std::vector<TokenPair> result;
    for (const auto& token : parse.Tokens()) {
        if (token->getType() == antlr4::Token::EOF) break;
        if (!all && token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
        result.emplace_back(vocabulary.getSymbolicName(token->getType()), token->getText());
    }
    return result;
}

using StartRule = std::function<antlr4::ParserRuleContext*(OrlinParser&)>;

inline StartRule CompileUnitRule() {
    return [](OrlinParser& parser) { return parser.compileUnit(); };
}
inline StartRule ExpRule() {
    return [](OrlinParser& parser) { return parser.exp(); };
}
inline StartRule BlockEofRule() {
    return [](OrlinParser& parser) { return parser.blockEof(); };
}

// True when the text parses with the rule without any error.
inline bool Parses(std::string_view text, const StartRule& rule = CompileUnitRule()) {
    CompileContext context;
    OrlinParse parse(text, context);
    parse.Run(rule);
    return !parse.HasErrors() && context.errors.empty();
}

// The grouping of an expression: each operator alternative of exp in
// parentheses, everything else as its text.
inline std::string Shape(antlr4::tree::ParseTree* node) {
    auto* expression = dynamic_cast<OrlinParser::ExpContext*>(node);
    if (expression == nullptr) return node->getText();
    if (expression->children.size() == 1) return Shape(expression->children[0]);
    std::string shape = "(";
    for (size_t i = 0; i < expression->children.size(); ++i)
        shape += (i == 0 ? "" : " ") + Shape(expression->children[i]);
    return shape + ")";
}

// The shape of an expression as the value of the statement "x = text;", or
// "error" when that does not parse.
inline std::string ExpShape(std::string_view text) {
    CompileContext context;
    const std::string statement = "x = " + std::string(text) + ";";
    OrlinParse parse(statement, context);
    OrlinParser::BlockEofContext* block = parse.Run([](OrlinParser& p) { return p.blockEof(); });
    if (parse.HasErrors()) return "error";
    auto* call = dynamic_cast<OrlinParser::OuterfunctioncallContext*>(block->block()->stat(0));
    return call != nullptr ? Shape(call->value) : "not an assignment";
}

} // namespace orlin_test
