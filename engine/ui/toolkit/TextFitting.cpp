#include "ui/toolkit/TextFitting.h"

#include "text/TFreetypeFont.h"

namespace {

// The last letter's glyph reaches past its advance, which the widths add
// up: the fitted text keeps that much clear of the room's edge.
constexpr float kInkOverhang = 2.0f;

} // namespace

size_t ElidedLength(TFreetypeFont& font, const std::string& text, float room) {
    if (text.empty() || float(font.TextWidth(text)) + kInkOverhang <= room) return text.size();
    const float left = room - kInkOverhang - float(font.TextWidth(kEllipsis));
    if (left < 1) return 0;
    auto kept = size_t(font.FitLength(text.data(), 0, int32_t(text.size()), int32_t(left)));
    // A cut after a blank would leave a gap before the ellipsis.
    while (kept > 0 && text[kept - 1] == ' ') --kept;
    return kept;
}

std::string ElidedText(TFreetypeFont& font, const std::string& text, float room) {
    const size_t kept = ElidedLength(font, text, room);
    return kept == text.size() ? text : text.substr(0, kept) + kEllipsis;
}
