/*
 * Converts the code point ranges of lexer tokens into byte ranges of the editor's text, then
 * colours and marks that text by them. CodePointStarts builds the offset table, AppendTokenSpan
 * turns it into a flat list with two entries per token, and the lookup, caret and drawing
 * functions read that list. The lookups need tokens appended in ascending order. Diagnostics and
 * use markers share the editor's annotations, so one is cleared by style and the other by colour.
 */
#include "orlin/services/TokenSpans.h"

#include "platform/Utf8.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <algorithm>
#include <cstring>
#include <utility>

uint32_t SkinColour(const char* name) {
    const Skin* skin = CurrentSkin();
    return skin != nullptr ? skin->GetStyleColor(name) : 0;
}

std::vector<int32_t> CodePointStarts(std::string_view text) {
    std::vector<int32_t> starts;
    starts.reserve(text.size() + 1);
    const char* begin = text.data();
    const char* pos = begin;
    const char* end = begin + text.size();
    while (pos < end) {
        starts.push_back(int32_t(pos - begin));
        const auto lead = static_cast<unsigned char>(*pos++);
        DecodeUtf8Char(lead, pos, end);
    }
    // The closing entry lets the last code point find its end like the others, and leaves one
    // entry for an empty text, so size() - 1 cannot wrap.
    starts.push_back(int32_t(text.size()));
    return starts;
}

void AppendTokenSpan(std::vector<int32_t>& spans, const std::vector<int32_t>& starts, size_t startIndex,
                     size_t stopIndex) {
    // A token ends one byte before the next code point starts: with starts {0, 2, 3}, code point 0
    // covers bytes 0 to 1. Indexes past the end are held to the closing entry, and max keeps the
    // end from falling before the start.
    const size_t first = std::min(startIndex, starts.size() - 1);
    const size_t after = std::min(stopIndex + 1, starts.size() - 1);
    spans.push_back(starts[first]);
    spans.push_back(std::max(starts[first], starts[after] - 1));
}

int32_t SpanTokenAtOrAfter(const std::vector<int32_t>& spans, int64_t position) {
    const size_t count = spans.size() / 2;
    size_t low = 0;
    size_t high = count;
    // Tokens below low end before the position; tokens from high on end at or after it.
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (spans[2 * middle + 1] < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low < count ? int32_t(low) : -1;
}

int32_t SpanTokenAt(const std::vector<int32_t>& spans, int64_t position) {
    const int32_t token = SpanTokenAtOrAfter(spans, position);
    // A position in a gap finds the token behind the gap, whose start is then too large.
    return token >= 0 && spans[2 * size_t(token)] <= position ? token : -1;
}

bool CaretOnToken(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t token) {
    if (token < 0 || size_t(token) >= spans.size() / 2) return false;
    const int64_t start = spans[size_t(token) * 2];
    const int64_t end = spans[size_t(token) * 2 + 1];
    const auto caret = int64_t(editor.GetCaret());
    // The stored end is inclusive, so end + 1 is the caret directly behind the token.
    return caret >= start && caret <= end + 1;
}

std::string TokenText(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t token) {
    // The index is not checked here, and the spans must belong to the current text.
    const int32_t start = spans[size_t(token) * 2];
    const int32_t end = spans[size_t(token) * 2 + 1];
    return editor.GetText().substr(size_t(start), size_t(end - start + 1));
}

void ColourTokens(ScriptEditor& editor, const std::vector<int32_t>& spans,
                  const std::function<const char*(size_t)>& classOf) {
    const size_t count = spans.size() / 2;
    editor.styleRegions.clear();
    editor.styleRegions.reserve(count);
    // A few classes colour every token: each is looked up in the skin once.
    std::vector<std::pair<const char*, uint32_t>> looked;
    // Equal pointers are tried first, then equal text. The names are kept as pointers, so they
    // must stay valid until the loop below ends.
    auto colourOf = [&](const char* name) {
        for (const auto& [known, colour] : looked)
            if (known == name) return colour;
        for (const auto& [known, colour] : looked)
            if (std::strcmp(known, name) == 0) return colour;
        looked.emplace_back(name, SkinColour(name));
        return looked.back().second;
    };
    for (size_t i = 0; i < count; ++i)
        editor.styleRegions.push_back(
            {uint64_t(spans[2 * i]), uint64_t(spans[2 * i + 1]) + 1, colourOf(classOf(i))});
}

void ClearDiagnostics(ScriptEditor& editor) {
    std::erase_if(editor.annotations, [](const TextAnnotation& a) { return a.style == kDiagnosticStyle; });
}

void InsertDiagnostic(ScriptEditor& editor, TextAnnotation marker) {
    std::vector<TextAnnotation>& markers = editor.annotations;
    auto at = std::find_if(markers.begin(), markers.end(),
                           [&](const TextAnnotation& a) { return a.start >= marker.start; });
    if (at != markers.end() && at->style == kDiagnosticStyle && at->start == marker.start &&
        at->end == marker.end)
        return;
    markers.insert(at, std::move(marker));
}

uint32_t ClearScopeMarkers(ScriptEditor& editor) {
    const uint32_t scope = SkinColour("scope");
    std::erase_if(editor.annotations, [&](const TextAnnotation& a) { return a.color == scope; });
    return scope;
}

void MarkTokenRun(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t first, int32_t last,
                  uint32_t colour) {
    const auto count = int32_t(spans.size() / 2);
    if (first < 0 || last < first || last >= count) return;
    TextAnnotation marker;
    marker.start = uint64_t(spans[size_t(first) * 2]);
    marker.end = uint64_t(spans[size_t(last) * 2 + 1]) + 1;
    marker.color = colour;
    marker.style = kUseHighlightStyle;
    std::vector<TextAnnotation>& markers = editor.annotations;
    // Goes behind markers with the same start, where InsertDiagnostic goes ahead of them.
    auto at = std::find_if(markers.begin(), markers.end(),
                           [&](const TextAnnotation& a) { return a.start > marker.start; });
    markers.insert(at, std::move(marker));
}
