/*
 * Bounds nesting in two stages. Before a parse, RefuseTooDeepNesting scans the flat token list for
 * brackets and type argument lists over their limits. During it, ParseGuard follows the rules as
 * they are entered and left, with a stack of subtree heights, and checks the span of every
 * embedded expression that closes. A refusal is reported first and the stream cut after, except in
 * a quiet guard, which sets a flag and may throw. Heights and flags outlast a parse, so Restart
 * has to come before the next one.
 */
#include "orlin/frontend/ParseGuard.h"

#include "OrlinLexer.h"
#include "OrlinParser.h"

#include "Exceptions.h"

#include <algorithm>
#include <string>

namespace {

bool OpensBracket(size_t type) {
    return type == OrlinLexer::EXP_OPEN || type == OrlinLexer::T38 || type == OrlinLexer::BLOCK_OPEN ||
           type == OrlinLexer::OPEN_BRACE_INSIDE;
}

bool ClosesBracket(size_t type) {
    return type == OrlinLexer::EXP_CLOSE || type == OrlinLexer::T39 || type == OrlinLexer::BLOCK_CLOSE ||
           type == OrlinLexer::CLOSE_BRACE_INSIDE;
}

// The hidden '}' that ends an embedding: a BLOCK_CLOSE the lexer hid, or the
// end of a format.
bool ClosesEmbedding(const antlr4::Token* token) {
    const size_t type = token->getType();
    return type == OrlinLexer::CLOSE_BRACE_INSIDE ||
           (type == OrlinLexer::BLOCK_CLOSE && token->getChannel() == antlr4::Token::HIDDEN_CHANNEL);
}

// What a type argument list may hold besides its angle brackets.
bool InTypeArguments(size_t type) {
    return type == OrlinLexer::NAME || type == OrlinLexer::T36 || type == OrlinLexer::TREF ||
           type == OrlinLexer::TARR;
}

// Meant for the time before any rule runs: there is no parser and no exception to pass on, so the
// listener gets null for both and must not rely on them.
void Refuse(const TokenList& tokens, size_t at, TTokenStream& stream, antlr4::ANTLRErrorListener& errors,
            const std::string& message) {
    antlr4::Token* token = tokens[at].get();
    errors.syntaxError(nullptr, token, token->getLine(), token->getCharPositionInLine(), message, nullptr);
    stream.CutAt(at);
}

} // namespace

// Counts without pairing kinds, so one kind of closer also takes off another kind of opener. A
// stray closer at zero is ignored, since the unsigned count would wrap. With 200 brackets open,
// the next opener's index is returned.
size_t FindTooDeepBracket(const TokenList& tokens) {
    size_t open = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const size_t type = tokens[i]->getType();
        if (OpensBracket(type) && ++open > kMaxOpenBrackets) return i;
        if (ClosesBracket(type) && open > 0) --open;
    }
    return tokens.size();
}

size_t FindTooDeepTypeArguments(const TokenList& tokens) {
    size_t open = 0;
    size_t previous = antlr4::Token::INVALID_TYPE;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Hidden tokens leave previous alone, so a name still pairs with its '<' when hidden text
        // stands between them.
        if (tokens[i]->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
        const size_t type = tokens[i]->getType();
        // For "A<B<C> >" the count goes 1, 2, 1, 0. A '<' that follows something other than a name
        // falls through to the last branch and ends the run.
        if (type == OrlinLexer::T20 && previous == OrlinLexer::NAME) {
            if (++open > kMaxTypeNesting) return i;
        } else if (type == OrlinLexer::T21) {
            if (open > 0) --open;
        } else if (!InTypeArguments(type)) {
            open = 0;
        }
        previous = type;
    }
    return tokens.size();
}

bool RefuseTooDeepNesting(const TokenList& tokens, TTokenStream& stream, antlr4::ANTLRErrorListener& errors) {
    const size_t bracket = FindTooDeepBracket(tokens);
    const size_t typeArgument = FindTooDeepTypeArguments(tokens);
    // The earlier of the two places wins, so the cut drops the later one as well. The indexes are
    // equal only when both scans ran to the end of the list, which the next test catches.
    if (bracket < typeArgument) {
        Refuse(tokens, bracket, stream, errors,
               "nesting too deep: more than " + std::to_string(kMaxOpenBrackets) + " open brackets");
        return true;
    }
    if (typeArgument == tokens.size()) return false;
    Refuse(tokens, typeArgument, stream, errors,
           "nesting too deep: more than " + std::to_string(kMaxTypeNesting) + " type argument lists inside each other");
    return true;
}

ParseGuard::ParseGuard(antlr4::Parser& parser_, TTokenStream& stream_) : parser(parser_), stream(stream_) {}

// A parse stopped by the exception may leave entries in heights; kept, they would count as open
// rules in the next parse.
void ParseGuard::Restart(bool quiet_) {
    heights.clear();
    lastHeight = 0;
    stopped = false;
    quiet = quiet_;
    failed = false;
}

void ParseGuard::Report(antlr4::Token* token, const std::string& message) {
    if (quiet) {
        failed = true;
        return;
    }
    parser.getErrorListenerDispatch().syntaxError(&parser, token, token->getLine(), token->getCharPositionInLine(),
                                                  message, nullptr);
}

void ParseGuard::enterEveryRule(antlr4::ParserRuleContext* context) {
    // A context that already holds a child is the loop of a left-recursive
    // rule taking in what it parsed so far (the context that just closed):
    // no new frame, but that whole subtree now sits one level deeper.
    const bool wraps = !context->children.empty();
    heights.push_back(wraps ? lastHeight + 1 : 0);
    // The open contexts plus the height of what the newest one wraps give the depth of the tree
    // here. With 1000 open and a wrapped subtree of height 500, heights.back() is 501 and the sum
    // 1501, one over the limit.
    if (stopped || heights.size() + heights.back() <= kMaxRuleDepth) return;
    if (quiet) {
        // Thrown on entering a rule, never while the parser unwinds.
        failed = true;
        throw antlr4::ParseCancellationException("nesting too deep");
    }
    // Set so that rules entered while the parser winds down do not report again. The token is
    // fetched for the report before the cut, which ends the stream at that very place.
    stopped = true;
    Report(stream.LT(1), "nesting too deep: rules nested more than " + std::to_string(kMaxRuleDepth) + " levels");
    stream.CutAt(stream.index());
}

void ParseGuard::exitEveryRule(antlr4::ParserRuleContext* context) {
    if (!heights.empty()) {
        lastHeight = heights.back();
        heights.pop_back();
        // A parent stands one level above its tallest child: after children of heights 2 and 0 it
        // holds 3.
        if (!heights.empty()) heights.back() = std::max(heights.back(), lastHeight + 1);
    }
    if (context->getRuleIndex() == OrlinParser::RuleInterpolated_string_expression) CheckEmbedding(context);
}

// An expression of an embedding must end before the brace that closes it;
// braces of embeddings nested in the expression's own strings are counted.
void ParseGuard::CheckEmbedding(antlr4::ParserRuleContext* context) {
    if (context->start == nullptr || context->stop == nullptr) return;
    const size_t first = context->start->getTokenIndex();
    const size_t last = context->stop->getTokenIndex();
    // An expression of a single token cannot run past a brace, so it needs no scan.
    if (last == INVALID_INDEX || last <= first || last >= stream.size()) return;
    // The expression's own opening lies before first, so the count starts at zero and the first
    // unmatched closer is the one that ends its embedding. An embedding inside a nested string
    // takes the count to 1 and back to 0. The decrement at zero wraps, but the function returns at
    // once.
    size_t nested = 0;
    for (size_t i = first + 1; i <= last; ++i) {
        antlr4::Token* token = stream.get(i);
        if (token->getType() == OrlinLexer::OPEN_BRACE_INSIDE) {
            ++nested;
        } else if (ClosesEmbedding(token) && nested-- == 0) {
            antlr4::Token* next = stream.get(stream.NextOnDefault(i + 1));
            Report(next, "embedded expression goes on past the '}' that closes its embedding");
            return;
        }
    }
}
