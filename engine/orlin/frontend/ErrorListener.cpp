#include "orlin/frontend/ErrorListener.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/frontend/OrlinBaseLexer.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/wxString.h"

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

// A tab shows four columns wide: the column plus 3 for each tab among the
// first column code points of the line.
size_t DisplayColumn(const std::string& lineText, size_t column) {
    size_t display = column;
    const char* pos = lineText.data();
    const char* end = pos + lineText.size();
    for (size_t seen = 0; seen < column && pos < end; ++seen) {
        const auto lead = static_cast<unsigned char>(*pos++);
        if (lead == '\t') display += 3;
        DecodeUtf8Char(lead, pos, end);
    }
    return display;
}

wxString Wide(const std::string& utf8) {
    return wxString::FromUtf8(utf8.data(), utf8.size());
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

void ErrorListener::LogError(size_t line, size_t column, const std::string& msg) const {
    const int32_t from = lineEnds[line - 1] + 1;
    const int32_t to = lineEnds[line];
    const std::string lineText = sourceText.substr(from, to - from);
    const size_t display = DisplayColumn(lineText, column);
    std::string marker(display, ' ');
    if (display != static_cast<size_t>(to - lineEnds[line - 1])) marker += '#';
    Log(2, L"line %d: %s:\n%s\n%s", static_cast<int>(line), Wide(msg).wc_str(), Wide(lineText).wc_str(),
        Wide(marker).wc_str());
}

void ErrorListener::syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& msg, std::exception_ptr) {
    hasErrors = true;
    if (firstErrorLine == 0) firstErrorLine = static_cast<int32_t>(line);
    if (lineEnds.empty()) BuildLineEnds();
    const bool lineInText = line >= 1 && line < lineEnds.size();
    if (lineInText && GetLogLevel() > 1) LogError(line, charPositionInLine, msg);
    const int32_t token = TokenIndexOf(recognizer, offendingSymbol);
    context->errors.push_back(CompileError{msg, 0, token, token});
}
