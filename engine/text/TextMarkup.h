#pragma once

// The markup of displayed texts and dialog options: tags in angle brackets
// that colour, switch sub-fonts, make hover and click areas, reveal or move
// the characters they enclose. Parsing turns a marked-up text into the plain
// text that is drawn, the tags with the character and glyph ranges they
// cover, and the index at which each drawn line starts.

#include "platform/wxString.h"

#include <cstdint>
#include <memory>
#include <vector>

class FXTag;
class TFontManager;

// What a parse gives; the tags are sorted by start character.
struct TTextMarkup {
    std::vector<std::unique_ptr<FXTag>> tags;
    std::vector<int32_t> lineStarts;
    std::vector<wxString> lines;
};

// text in: the marked-up text; out: its plain text. width -1 splits only at
// line breaks (and where the current font breaks lines by itself); another
// width wraps with the fonts' current font. fonts may be null: no font.
void ParseTextMarkup(TTextMarkup& markup, wxString& text, int32_t width, TFontManager* fonts);

// The prefix every parsed text starts with (scripts set it); empty at start.
void SetTextMarkupPrefix(const wxString& prefix);
const wxString& GetTextMarkupPrefix();

// The tags as the font manager's drawing takes them (not owned).
std::vector<FXTag*> TagPointers(const std::vector<std::unique_ptr<FXTag>>& tags);
