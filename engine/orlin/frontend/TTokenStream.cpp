/*
 * Serves the parser from a token list filled beforehand, moving by index without copying tokens.
 * DrainTokens fills such a list; the constructor settles where the stream ends, builds the
 * default-channel index and then picks the first position. consume, seek, LT and LB move through
 * that index, while the text and token-list queries walk the indexes in sight one by one. At swaps
 * in the stream's own EOF from listCount on, so count is at least 1 and count - 1 is a valid
 * index. A change to listCount or count needs a new IndexDefaultChannel before the next move.
 */
#include "orlin/frontend/TTokenStream.h"

#include "orlin/frontend/OrlinToken.h"

#include "CommonToken.h"
#include "Exceptions.h"
#include "Lexer.h"
#include "TokenSource.h"
#include "ParserRuleContext.h"
#include "misc/Interval.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace {

// Nearly every token is an OrlinToken, told apart by its exact type first:
// a cast to a base class is the slow case of dynamic_cast.
antlr4::WritableToken* WritableOf(antlr4::Token* token) {
    if (typeid(*token) == typeid(OrlinToken)) return static_cast<OrlinToken*>(token);
    return dynamic_cast<antlr4::WritableToken*>(token);
}

} // namespace

TokenList DrainTokens(antlr4::Lexer& lexer) {
    TokenList tokens;
    for (;;) {
        std::unique_ptr<antlr4::Token> token = lexer.nextToken();
        // The index is set before the push, while size() is still this token's own position. A
        // token that is no WritableToken keeps the index it came with.
        if (antlr4::WritableToken* writable = WritableOf(token.get()))
            writable->setTokenIndex(tokens.size());
        // Read before the move below, which leaves token null.
        const bool end = token->getType() == antlr4::Token::EOF;
        tokens.push_back(std::move(token));
        if (!end) continue;
        // The list lives as long as the parse: its growth may have left
        // room for as many tokens again.
        tokens.shrink_to_fit();
        return tokens;
    }
}

TTokenStream::TTokenStream(antlr4::TokenSource* source_, const TokenList* tokens_)
    : source(source_), tokens(tokens_), listCount(tokens_->size()), count(tokens_->size()) {
    // Three tokens without an EOF give count 4, with the stream's own EOF at index 3; a list that
    // ends with EOF keeps count equal to its size.
    if (tokens->empty() || tokens->back()->getType() != antlr4::Token::EOF) EndWithEof(listCount);
    IndexDefaultChannel();
    while (position < count && At(position)->getChannel() == antlr4::Token::HIDDEN_CHANNEL && !IsEof(position))
        ++position;
}

TTokenStream::~TTokenStream() = default;

void TTokenStream::EndWithEof(size_t index) {
    listCount = index;
    count = index + 1;
    // Messages about the end name the place of the first token out of sight.
    // The error strategy makes its missing tokens from the source of the
    // current one, so the stream's own EOF has the lexer's source too.
    const antlr4::Token* place = index < tokens->size() ? (*tokens)[index].get()
                                 : index > 0            ? (*tokens)[index - 1].get()
                                                        : nullptr;
    const size_t start = place != nullptr ? place->getStartIndex() : 0;
    antlr4::CharStream* input = source != nullptr ? source->getInputStream() : nullptr;
    // A stop one before the start marks an empty span; for start 0 it wraps to the largest size_t.
    // The assignment destroys an earlier endToken, so a pointer to that one must not be kept
    // across CutAt.
    endToken = std::make_unique<antlr4::CommonToken>(std::make_pair(source, input), antlr4::Token::EOF,
                                                     antlr4::Token::DEFAULT_CHANNEL, start, start - 1);
    endToken->setTokenIndex(index);
    if (place == nullptr) return;
    endToken->setLine(place->getLine());
    endToken->setCharPositionInLine(place->getCharPositionInLine());
}

// An index at or past listCount changes nothing, so a cut never lengthens the stream. With ten
// tokens, CutAt(4) leaves listCount 4 and count 5: indexes 0 to 3 come from the list and 4 is the
// EOF. A position beyond 4 moves back to it; furthest stays as it was.
void TTokenStream::CutAt(size_t index) {
    if (index >= listCount) return;
    EndWithEof(index);
    IndexDefaultChannel();
    position = std::min(position, count - 1);
}

// Default, hidden, default, EOF give onDefault {0, 2, 3} and defaultBefore {0, 1, 1, 2}. Each
// count is taken before the token itself is added, so defaultBefore[i] is also the slot in
// onDefault of the first such token at or after i.
void TTokenStream::IndexDefaultChannel() {
    onDefault.clear();
    defaultBefore.resize(count);
    for (size_t i = 0; i < count; ++i) {
        defaultBefore[i] = static_cast<uint32_t>(onDefault.size());
        if (At(i)->getChannel() == antlr4::Token::DEFAULT_CHANNEL || IsEof(i))
            onDefault.push_back(static_cast<uint32_t>(i));
    }
}

antlr4::Token* TTokenStream::At(size_t i) const {
    return i < listCount ? (*tokens)[i].get() : endToken.get();
}

bool TTokenStream::IsEof(size_t i) const {
    return At(i)->getType() == antlr4::Token::EOF;
}

size_t TTokenStream::NextOnDefault(size_t i) const {
    return i >= count ? count - 1 : onDefault[defaultBefore[i]];
}

// None before index 0 gives 0. A start before index 0 (i wrapped) gives the
// last index. The default channel, the parser's every look-behind, is one
// lookup; another channel is walked.
size_t TTokenStream::PreviousTokenOnChannel(size_t i, size_t channel) const {
    if (i >= count) return count - 1;
    if (channel == antlr4::Token::DEFAULT_CHANNEL) {
        // defaultBefore leaves out i itself, so one is added when i is such a token. For default,
        // hidden, default, EOF, i = 2 gives upTo 2 and index 2, while i = 1 gives upTo 1 and index
        // 0.
        const size_t upTo = defaultBefore[i] + (onDefault[defaultBefore[i]] == i ? 1 : 0);
        return upTo == 0 ? 0 : onDefault[upTo - 1];
    }
    // The counter is lowered after the comparison, so the loop visits i down to 0 and ends without
    // acting on a wrapped index.
    for (size_t at = i + 1; at-- > 0;)
        if (IsEof(at) || At(at)->getChannel() == channel) return at;
    return 0;
}

void TTokenStream::consume() {
    if (position + 1 >= count && LA(1) == antlr4::Token::EOF)
        throw antlr4::IllegalStateException("cannot consume EOF");
    position = NextOnDefault(position + 1);
}

size_t TTokenStream::LA(ssize_t offset) {
    return LT(offset)->getType();
}

void TTokenStream::seek(size_t target) {
    // A target on a hidden token lands on the next default one, and a target past the end on the
    // last index. furthest is not lowered, so it survives the parser's backtracking.
    position = NextOnDefault(target);
}

antlr4::Token* TTokenStream::LT(ssize_t offset) {
    if (offset == 0) return nullptr;
    if (offset < 0) return LB(static_cast<size_t>(-offset));
    size_t i = position;
    // Offset 1 is the current position. Steps past the end stay on the last index, so a large
    // offset gives EOF.
    for (ssize_t step = 1; step < offset; ++step)
        i = NextOnDefault(i + 1);
    furthest = std::max(furthest, i);
    return At(i);
}

antlr4::Token* TTokenStream::LB(size_t k) {
    if (k == 0 || k > position) return nullptr;
    size_t i = position;
    for (size_t step = 0; step < k; ++step) {
        // Nothing on the default channel before the first token: looking
        // further back than the list goes finds nothing, not its last token.
        if (i == 0) return nullptr;
        i = PreviousTokenOnChannel(i - 1, antlr4::Token::DEFAULT_CHANNEL);
    }
    return At(i);
}

antlr4::Token* TTokenStream::get(size_t index) const {
    if (index >= count) throw std::out_of_range("TTokenStream::get: index out of range");
    return At(index);
}

std::string TTokenStream::getText(const antlr4::misc::Interval& interval) {
    fill();
    // Negative bounds must be caught before the casts to size_t, which would turn them into huge
    // indexes.
    if (interval.a < 0 || interval.b < 0) return std::string();
    const size_t stop = std::min(static_cast<size_t>(interval.b), count - 1);
    std::string text;
    for (size_t i = static_cast<size_t>(interval.a); i <= stop && !IsEof(i); ++i)
        text += At(i)->getText();
    return text;
}

std::string TTokenStream::getText() {
    return getText(antlr4::misc::Interval(size_t(0), count - 1));
}

std::string TTokenStream::getText(antlr4::RuleContext* context) {
    return getText(context->getSourceInterval());
}

std::string TTokenStream::getText(antlr4::Token* start, antlr4::Token* stop) {
    if (start == nullptr || stop == nullptr) return std::string();
    return getText(antlr4::misc::Interval(start->getTokenIndex(), stop->getTokenIndex()));
}

void TTokenStream::reset() {
    seek(0);
}

std::vector<antlr4::Token*> TTokenStream::get(size_t start, size_t stop) {
    std::vector<antlr4::Token*> result;
    stop = std::min(stop, count - 1);
    // Stops before EOF, unlike getTokens, which can return it.
    for (size_t i = start; i <= stop && !IsEof(i); ++i)
        result.push_back(At(i));
    return result;
}

std::vector<antlr4::Token*> TTokenStream::getTokens() {
    return getTokens(0, count - 1);
}

std::vector<antlr4::Token*> TTokenStream::getTokens(size_t start, size_t stop) {
    return getTokens(start, stop, std::vector<size_t>());
}

std::vector<antlr4::Token*> TTokenStream::getTokens(size_t start, size_t stop, const std::vector<size_t>& types) {
    std::vector<antlr4::Token*> result;
    stop = std::min(stop, count - 1);
    for (size_t i = start; i <= stop; ++i) {
        antlr4::Token* token = At(i);
        // An empty type list selects every token; the overload without types relies on this.
        if (types.empty() || std::find(types.begin(), types.end(), token->getType()) != types.end())
            result.push_back(token);
    }
    return result;
}

std::vector<antlr4::Token*> TTokenStream::getTokens(size_t start, size_t stop, size_t type) {
    return getTokens(start, stop, std::vector<size_t>{type});
}

std::vector<antlr4::Token*> TTokenStream::Hidden(size_t from, size_t to, ssize_t channel) const {
    std::vector<antlr4::Token*> result;
    for (size_t i = from; i <= to && i < count; ++i) {
        const size_t on = At(i)->getChannel();
        const bool selected = channel == -1 ? on != antlr4::Token::DEFAULT_CHANNEL : on == static_cast<size_t>(channel);
        if (selected) result.push_back(At(i));
    }
    return result;
}

std::vector<antlr4::Token*> TTokenStream::getHiddenTokensToRight(size_t index, ssize_t channel) {
    const size_t next = NextOnDefault(index + 1);
    // At the last index NextOnDefault gives that same index back, so nothing lies to the right.
    if (index + 1 > next) return {};
    return Hidden(index + 1, next, channel);
}

std::vector<antlr4::Token*> TTokenStream::getHiddenTokensToRight(size_t index) {
    return getHiddenTokensToRight(index, -1);
}

std::vector<antlr4::Token*> TTokenStream::getHiddenTokensToLeft(size_t index, ssize_t channel) {
    if (index == 0) return {};
    const size_t previous = PreviousTokenOnChannel(index - 1, antlr4::Token::DEFAULT_CHANNEL);
    // For default, hidden, hidden, default and index 3, previous is 0 and tokens 1 and 2 are
    // searched; a default token directly before index leaves nothing to search.
    if (previous == index - 1) return {};
    return Hidden(previous + 1, index - 1, channel);
}

std::vector<antlr4::Token*> TTokenStream::getHiddenTokensToLeft(size_t index) {
    return getHiddenTokensToLeft(index, -1);
}
