/*
 * Keeps a token's values in narrow signed fields and gives them back at the runtime's size_t
 * width. Emit checks that a match fits, then makes the token with a pointer to the origin shared
 * by all tokens of the same input. Text is read through that origin on demand, so the origin and
 * its input must still be alive when getText runs.
 */
#include "orlin/frontend/OrlinToken.h"

#include "CharStream.h"
#include "Lexer.h"
#include "misc/Interval.h"

#include <limits>
#include <memory>

namespace {

// The value is read as signed first, so the runtime's size_t of -1 fits every field, while a type
// of 40000 fails int16_t, whose largest value is 32767.
template <class Field> bool FitsIn(size_t value) {
    const auto asSigned = static_cast<ptrdiff_t>(value);
    return asSigned >= std::numeric_limits<Field>::min() && asSigned <= std::numeric_limits<Field>::max();
}

// Checks nothing: a value that FitsIn refuses would lose its high bits here.
template <class Field> Field Narrow(size_t value) {
    return static_cast<Field>(static_cast<ptrdiff_t>(value));
}

// The sign is extended, so a stored -1 becomes the largest size_t again, which the runtime
// compares with.
size_t Widen(int32_t value) {
    return static_cast<size_t>(static_cast<ptrdiff_t>(value));
}

} // namespace

// Five words and no more: with the allocator's word in front, each token
// takes a 48-byte block (a sixth word would make it 64).
static_assert(sizeof(OrlinToken) <= 40);

OrlinToken::OrlinToken(OrlinTokenOrigin* origin_, size_t type_, size_t channel_, size_t start_, size_t stop_,
                       size_t line_, size_t column_)
    : origin(origin_), start(Narrow<int32_t>(start_)), stop(Narrow<int32_t>(stop_)), line(Narrow<int32_t>(line_)),
      column(Narrow<int32_t>(column_)), type(Narrow<int16_t>(type_)), channel(Narrow<int8_t>(channel_)) {}

// Set texts are keyed by the token's address, which a later token may get, so the entry must go
// with its token.
OrlinToken::~OrlinToken() {
    if (hasText) origin->texts.erase(this);
}

bool OrlinToken::Fits(size_t type, size_t channel, size_t start, size_t stop, size_t line, size_t column) {
    return FitsIn<int16_t>(type) && FitsIn<int8_t>(channel) && FitsIn<int32_t>(start) && FitsIn<int32_t>(stop) &&
           FitsIn<int32_t>(line) && FitsIn<int32_t>(column);
}

// As CommonToken: the text set, or the input's between start and stop, or
// "<EOF>" past the input's end.
std::string OrlinToken::getText() const {
    if (hasText) return origin->texts.at(this);
    antlr4::CharStream* input = origin->input;
    if (input == nullptr) return std::string();
    const size_t size = input->size();
    // With 10 characters of input, an end token from 10 to 9 fails the first test. An empty token
    // at 0 has a stop of -1, which widens to a huge index and fails the second.
    if (getStartIndex() < size && getStopIndex() < size)
        return input->getText(antlr4::misc::Interval(getStartIndex(), getStopIndex()));
    return "<EOF>";
}

size_t OrlinToken::getType() const {
    return static_cast<size_t>(static_cast<ptrdiff_t>(type));
}

size_t OrlinToken::getLine() const {
    return Widen(line);
}

size_t OrlinToken::getCharPositionInLine() const {
    return Widen(column);
}

size_t OrlinToken::getChannel() const {
    return static_cast<size_t>(static_cast<ptrdiff_t>(channel));
}

size_t OrlinToken::getTokenIndex() const {
    return Widen(index);
}

size_t OrlinToken::getStartIndex() const {
    return Widen(start);
}

size_t OrlinToken::getStopIndex() const {
    return Widen(stop);
}

// A token of type 12 could print as [@3,4:6='foo',<12>,1:4]; the channel appears only when above
// 0.
std::string OrlinToken::toString() const {
    return "[@" + std::to_string(static_cast<ptrdiff_t>(index)) + "," + std::to_string(start) + ":" +
           std::to_string(stop) + "='" + getText() + "',<" + std::to_string(type) + ">" +
           (channel > 0 ? ",channel=" + std::to_string(channel) : std::string()) + "," + std::to_string(line) + ":" +
           std::to_string(column) + "]";
}

void OrlinToken::setText(const std::string& newText) {
    // Stored before the flag is raised, so hasText never promises an entry that a failed insertion
    // left out.
    origin->texts[this] = newText;
    hasText = true;
}

void OrlinToken::setType(size_t newType) {
    type = Narrow<int16_t>(newType);
}

void OrlinToken::setLine(size_t newLine) {
    line = Narrow<int32_t>(newLine);
}

void OrlinToken::setCharPositionInLine(size_t newColumn) {
    column = Narrow<int32_t>(newColumn);
}

void OrlinToken::setChannel(size_t newChannel) {
    channel = Narrow<int8_t>(newChannel);
}

void OrlinToken::setTokenIndex(size_t newIndex) {
    if (FitsIn<int32_t>(newIndex)) index = Narrow<int32_t>(newIndex);
}

antlr4::Token* OrlinTokenMaker::Emit(antlr4::Lexer& lexer, const std::string& text) {
    // The char index is one past the match: "abc" from 4 leaves it at 7, so stop is 6.
    const size_t stop = lexer.getCharIndex() - 1;
    // The fallback names the base class's emit(), since a virtual call would reach the lexer's own
    // emit() and come back here.
    if (!OrlinToken::Fits(lexer.type, lexer.channel, lexer.tokenStartCharIndex, stop, lexer.tokenStartLine,
                          lexer.tokenStartCharPositionInLine))
        return lexer.antlr4::Lexer::emit();
    // A new input (setInputStream) gets an origin of its own: the tokens
    // made before keep reading theirs.
    if (origins.empty() || origins.back().input != lexer._input)
        origins.push_back({&lexer, lexer._input, {}});
    // A deque keeps its elements in place when it grows at the end, so the origin's address stays
    // good for the token's life.
    auto made =
        std::make_unique<OrlinToken>(&origins.back(), lexer.type, lexer.channel, lexer.tokenStartCharIndex,
                                     stop, lexer.tokenStartLine, lexer.tokenStartCharPositionInLine);
    if (!text.empty()) made->setText(text);
    // The lexer takes ownership; the pointer returned is only borrowed from it.
    lexer.antlr4::Lexer::emit(std::move(made));
    return lexer.token.get();
}
