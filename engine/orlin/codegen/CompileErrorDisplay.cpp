/*
 * Turns compile error records into log text by mapping token positions back to the source.
 * FormatCompileErrors picks the records to show and FormatCompileError lays out each one, using
 * LineText for the quoted line and OffsetOf for the ends of the marked span. Lines count from 1
 * and columns from 0; columns are characters while offsets are bytes, so the helpers convert
 * between the two.
 */
#include "orlin/codegen/CompileErrorDisplay.h"

#include "orlin/analysis/LogWithTexts.h"

#include <algorithm>

namespace {

// The characters of the text from a byte offset, counting UTF-8 sequences.
int32_t CharacterCount(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are passed over: the two bytes of é
    // count as one character.
    int32_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string_view LineText(std::string_view source, int32_t line) {
    size_t start = 0;
    for (int32_t at = 1; at < line; ++at) {
        const size_t feed = source.find('\n', start);
        // A line past the end gives an empty view that still points into source, which OffsetOf
        // needs for its pointer subtraction.
        if (feed == std::string_view::npos) return source.substr(source.size());
        start = feed + 1;
    }
    const size_t end = source.find('\n', start);
    std::string_view text = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

// The byte offset of a line and column (a column counts characters).
size_t OffsetOf(std::string_view source, int32_t line, int32_t column) {
    const std::string_view text = LineText(source, line);
    size_t at = static_cast<size_t>(text.data() - source.data());
    const size_t end = at + text.size();
    // In the line aéb, column 2 is byte 3: the first step passes a, the second both bytes of é. A
    // column past the text stops at the line's end.
    for (int32_t c = 0; c < column && at < end; ++c) {
        ++at;
        while (at < end && (static_cast<unsigned char>(source[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

} // namespace

std::string FormatCompileError(std::string_view source, const std::vector<TokenStreamNode::TokenPlace>& tokens,
                               const CompileErrorRecord& error) {
    const auto count = static_cast<int32_t>(tokens.size());
    if (error.firstToken < 0 || error.firstToken >= count) return error.message + ": <unknown>";
    const TokenStreamNode::TokenPlace& first = tokens[static_cast<size_t>(error.firstToken)];
    const TokenStreamNode::TokenPlace& last =
        tokens[static_cast<size_t>(std::clamp(error.lastToken, error.firstToken, count - 1))];
    const std::string_view line = LineText(source, first.line);
    int32_t indent = first.column;
    // A tab already counts as one column, so 3 more make four: two leading tabs before column 2
    // give 2 + 6 = 8.
    for (int32_t i = 0; i < first.column && static_cast<size_t>(i) < line.size(); ++i)
        if (line[static_cast<size_t>(i)] == '\t') indent += 3;
    const size_t from = OffsetOf(source, first.line, first.column);
    const size_t to = std::min(source.size(), OffsetOf(source, last.line, last.column) + last.lengthMinusOne + 1);
    int32_t marks = to > from ? CharacterCount(source.substr(from, to - from)) : 1;
    const int32_t lineChars = CharacterCount(line);
    // A span that runs on to later lines is cut to the first one, at most one character beyond its
    // end: 10 characters and column 4 allow 7 marks.
    marks = std::min(marks, std::max(1, lineChars - first.column + 1));
    return "line " + std::to_string(first.line) + ": " + error.message + ":\n" + std::string(line) + "\n" +
           std::string(static_cast<size_t>(indent), ' ') + std::string(static_cast<size_t>(marks), '#');
}

bool FormatCompileErrors(std::string_view source, const std::vector<TokenStreamNode::TokenPlace>& tokens,
                         const std::vector<CompileErrorRecord>& errors, std::string_view unitName) {
    if (errors.empty()) return true;
    bool anyError = false;
    for (const CompileErrorRecord& error : errors) {
        if (error.level < 1) continue;
        anyError = true;
        LogWithArgument(2, L"%s", FormatCompileError(source, tokens, error));
    }
    // Here no entry reached level 1, so errors.size() is the number of warnings.
    if (!anyError)
        LogWithArgument(2, L"%s",
                        std::string(unitName) + ": not compiled: its check gave " +
                            std::to_string(errors.size()) + " warning(s)");
    return false;
}
