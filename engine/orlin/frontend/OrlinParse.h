#pragma once

// One parse of script text, set up in the order every caller follows: the
// lexer over the text, drained into a token list (EOF included), the token
// stream over that list, the parser in SLL prediction mode, and the error
// listener on both lexer and parser, so that lexical and syntax errors land
// in the compile context and nothing is written to standard error. The tree
// belongs to the parser and goes with this object: visit it and copy out
// what you keep before.
//     CompileContext context;
//     OrlinParse parse(text, context);
//     auto* unit = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
//     if (!parse.HasErrors()) ...
//
// Run parses in SLL mode, the fast one, and keeps that tree when it read the
// whole text without error. SLL decides some choices without the context
// the rule was called in, and then takes the first alternative that fits:
// "x = a + 1 ... n - 1;" would end the right operand of '+' with a postfix
// range and fail at n, although the statement is a range between two sums.
// So a text that fails in SLL, or that a start rule without EOF (exp, block)
// leaves partly unread, is parsed again in LL mode, which decides with the
// full context; only that second parse reports its errors. A caller that wants one
// fixed mode (exact ambiguity detection for a type text) calls RunOnce.
//
// The decision tables every Orlin parser shares grow with each new shape of
// text (PredictionCache.h). Scripts may be parsed on several threads at
// once, so each Run or RunOnce counts as a parse under way, and the last one
// under way to end empties the tables when they hold more states than the
// limit; no parse starts meanwhile. A start rule called on Parser() directly
// is not counted: that is for one thread alone.

#include "orlin/frontend/TTokenStream.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace antlr4 {
class ParserRuleContext;
namespace atn {
enum class PredictionMode;
}
} // namespace antlr4
struct CompileContext;
class ErrorListener;
class OrlinInputStream;
class OrlinLexer;
class OrlinParser;
class OrlinParserSimulator;
class ParseGuard;

// Scripts teach the tables far fewer states than Lua texts teach Lua's (a
// fuzzer's inputs about one state in ten inputs, against a few for every
// Lua one), so the limit is seldom reached outside a fuzzer.
constexpr size_t kMaxOrlinPredictionStates = 20000;

// The most states the last parse under way leaves in the decision tables:
// kMaxOrlinPredictionStates unless set (a test's texts fill a smaller limit).
void SetOrlinPredictionLimit(size_t states);

class OrlinParse {
public:
    OrlinParse(std::string_view text, CompileContext& context);
    ~OrlinParse();
    OrlinParse(const OrlinParse&) = delete;
    OrlinParse& operator=(const OrlinParse&) = delete;

    // Calls the start rule (SLL, and LL again after a failure) and returns
    // its context.
    template <class Rule> auto Run(Rule rule) {
        using Context = decltype(rule(*parser));
        return static_cast<Context>(RunRule([&](OrlinParser& p) -> antlr4::ParserRuleContext* { return rule(p); }));
    }

    // Calls the start rule once in the mode given and returns its context.
    template <class Rule> auto RunOnce(antlr4::atn::PredictionMode mode, Rule rule) {
        using Context = decltype(rule(*parser));
        return static_cast<Context>(
            RunRuleOnce(mode, [&](OrlinParser& p) -> antlr4::ParserRuleContext* { return rule(p); }));
    }

    OrlinParser& Parser() { return *parser; }
    TTokenStream& Stream() { return *stream; }
    const TokenList& Tokens() const { return tokens; }
    ErrorListener& Listener() { return *listener; }
    bool HasErrors() const;

private:
    antlr4::ParserRuleContext* RunRule(const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule);
    antlr4::ParserRuleContext* RunRuleOnce(antlr4::atn::PredictionMode mode,
                                           const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule);
    antlr4::ParserRuleContext* TrySll(const std::function<antlr4::ParserRuleContext*(OrlinParser&)>& rule);

    std::unique_ptr<OrlinInputStream> input;
    std::unique_ptr<ErrorListener> listener;
    std::unique_ptr<OrlinLexer> lexer;
    TokenList tokens;
    std::unique_ptr<TTokenStream> stream;
    std::unique_ptr<ParseGuard> guard;
    std::unique_ptr<OrlinParser> parser;
    // The parser's own.
    OrlinParserSimulator* simulator = nullptr;
};
