#pragma once

// The token positions both language services keep of their editor's text,
// two per token in token order: its first byte and its last byte
// (inclusive), and what they draw over them: the colour of each token and
// markers over runs of tokens.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ScriptEditor;
struct TextAnnotation;

// Marker styles: a syntax or checker message, and the uses WordAt marks.
constexpr int32_t kDiagnosticStyle = 1;
constexpr int32_t kUseHighlightStyle = 0;

// The current skin's colour of a style class (0 without a skin).
uint32_t SkinColour(const char* name);
// The byte offset of each code point of the text, then the text's size:
// the lexers count code points, the editor bytes.
std::vector<int32_t> CodePointStarts(std::string_view text);
// Appends the bytes of a token that runs over the code points startIndex to
// stopIndex (inclusive); a token past the end lies on the last byte.
void AppendTokenSpan(std::vector<int32_t>& spans, const std::vector<int32_t>& starts, size_t startIndex,
                     size_t stopIndex);
// The first token whose last byte is at or after the position, or -1.
int32_t SpanTokenAtOrAfter(const std::vector<int32_t>& spans, int64_t position);
// The token whose first and last byte enclose the position, or -1.
int32_t SpanTokenAt(const std::vector<int32_t>& spans, int64_t position);
// Whether the caret is inside the token or just after it; false for a
// token outside the spans.
bool CaretOnToken(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t token);
// The editor's text of the token, which CaretOnToken has found there.
std::string TokenText(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t token);
// Colours every token with the skin colour of the class classOf names.
void ColourTokens(ScriptEditor& editor, const std::vector<int32_t>& spans,
                  const std::function<const char*(size_t)>& classOf);
// Drops the diagnostics of the last parse: find hits and other marks of the
// editor's host stay.
void ClearDiagnostics(ScriptEditor& editor);
// Inserts a diagnostic in start order, unless one already covers its bytes.
void InsertDiagnostic(ScriptEditor& editor, TextAnnotation marker);
// Drops the markers of the last WordAt; answers their colour.
uint32_t ClearScopeMarkers(ScriptEditor& editor);
// Marks tokens first to last (inclusive) as a use; nothing for a run
// outside the spans.
void MarkTokenRun(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t first, int32_t last,
                  uint32_t colour);
