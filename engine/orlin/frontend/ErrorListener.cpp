#include "orlin/frontend/ErrorListener.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/LogWithTexts.h"
#include "orlin/frontend/OrlinBaseLexer.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

#include "Token.h"

#include <utility>

namespace {

// Index of the token an error belongs to. A lexical error has none: the
// character was dropped, so it is recorded at the token that follows it.
int32_t TokenIndexOf(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol) {
    if (offendingSymbol != nullptr) return static_cast<int32_t>(offendingSymbol->getTokenIndex());
    if (auto* lexer = dynamic_cast<OrlinBaseLexer*>(recognizer)) return static_cast<int32_t>(lexer->TokenCount());
    return -1;
}

// An error quotes at most this many code points of its line before and
// after its column: a long line full of errors (a run of bad bytes) would
// otherwise be copied into the log once per error.
constexpr size_t kQuoteBefore = 60;
constexpr size_t kQuoteAfter = 60;

// Moves pos on by up to count code points, not past end; how many it took.
size_t Advance(const char*& pos, const char* end, size_t count) {
    size_t taken = 0;
    for (; taken < count && pos < end; ++taken) {
        const auto lead = static_cast<unsigned char>(*pos++);
        DecodeUtf8Char(lead, pos, end);
    }
    return taken;
}

// A tab shows four columns wide.
size_t DisplayWidth(const char* from, const char* to) {
    size_t display = 0;
    for (const char* pos = from; pos < to;) {
        const auto lead = static_cast<unsigned char>(*pos++);
        display += lead == '\t' ? 4 : 1;
        DecodeUtf8Char(lead, pos, to);
    }
    return display;
}

} // namespace

ErrorListener::ErrorListener(std::string sourceText_, CompileContext* context_)
    : context(context_), sourceText(std::move(sourceText_)) {}

void ErrorListener::BuildLineEnds() {
    lineEnds.push_back(-1);
    for (size_t i = 0; i < sourceText.size(); ++i)
        if (sourceText[i] == '\n') lineEnds.push_back(static_cast<int32_t>(i));
    lineEnds.push_back(static_cast<int32_t>(sourceText.size()));
}

// The quote starts kQuoteBefore code points before the column, found by
// walking on from where the last error's quote started when the error lies
// on the same line further on: errors come in text order, so the errors of
// one line cost one walk over it.
const char* ErrorListener::QuoteStart(size_t line, size_t column) {
    const size_t startColumn = column > kQuoteBefore ? column - kQuoteBefore : 0;
    if (line != quoteLine || startColumn < quoteColumn) {
        quoteLine = line;
        quoteColumn = 0;
        quoteStart = sourceText.data() + lineEnds[line - 1] + 1;
    }
    const char* lineEnd = sourceText.data() + lineEnds[line];
    quoteColumn += Advance(quoteStart, lineEnd, startColumn - quoteColumn);
    return quoteStart;
}

void ErrorListener::LogError(size_t line, size_t column, const std::string& msg) {
    const char* lineEnd = sourceText.data() + lineEnds[line];
    const char* from = QuoteStart(line, column);
    const char* at = from;
    const bool inLine = quoteColumn + Advance(at, lineEnd, column - quoteColumn) == column;
    const char* to = at;
    Advance(to, lineEnd, kQuoteAfter);
    // Just past the end of the line the marker is spaces only.
    std::string marker(DisplayWidth(from, at) + (inLine ? 0 : 1), ' ');
    if (inLine) marker += '#';
    LogWithLineAndTexts(2, L"line %d: %s:\n%s\n%s", static_cast<int32_t>(line), msg, std::string(from, to),
                        marker);
}

void ErrorListener::syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& msg, std::exception_ptr) {
    hasErrors = true;
    if (firstErrorLine == 0) firstErrorLine = static_cast<int32_t>(line);
    if (lineEnds.empty()) BuildLineEnds();
    const bool lineInText = line >= 1 && line < lineEnds.size();
    if (lineInText && GetLogLevel() > 1) LogError(line, charPositionInLine, msg);
    const int32_t token = TokenIndexOf(recognizer, offendingSymbol);
    context->errors.push_back(CompileErrorRecord{msg, 0, token, token});
}
