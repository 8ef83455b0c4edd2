/*
 * Draws lines and texts for the audio editor by forwarding to the renderer and the font, and turns
 * numbers into text.
 */
#include "audioeditor/AudioDrawing.h"

#include "platform/Geometry.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"

#include <cstdio>

void AudioLine(float x1, float y1, float x2, float y2, uint32_t colour, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    // The casts cut toward zero, so 12.9 becomes 12.
    renderer->DrawLine(wxPoint(int32_t(x1), int32_t(y1)), wxPoint(int32_t(x2), int32_t(y2)), colour, alpha);
}

void AudioText(TFreetypeFont* font, float x, float y, const std::string& text) {
    if (font == nullptr || !font->IsLoaded() || text.empty()) return;
    font->RenderString_i(x, y, text.data(), text.data() + text.size(), 1.0f, nullptr, 0, nullptr, true, nullptr,
                         nullptr);
}

std::string FormatNumber(const char* format, double value) {
    // Holds 63 characters and the terminator; snprintf cuts off anything longer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
