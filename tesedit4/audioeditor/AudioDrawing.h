#pragma once

// The few drawing calls the audio editor's widgets share: lines through the
// renderer and texts in a skin font, both in screen pixels. Nothing is drawn
// without a renderer or a loaded font (logic tests).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFreetypeFont;

// The pointer shapes the views ask for.
constexpr int32_t kArrowCursor = 1;
constexpr int32_t kCrossCursor = 4;
constexpr int32_t kResizeCursor = 8;
constexpr int32_t kMoveCursor = 10;

void AudioLine(float x1, float y1, float x2, float y2, uint32_t colour, float alpha);
void AudioText(TFreetypeFont* font, float x, float y, const std::string& text);
// "%.2f" and the like of one number (a format of one floating conversion).
std::string FormatNumber(const char* format, double value);

// Calls every listener, in order, with the value.
template <class Value>
void CallEach(const std::vector<std::function<void(Value)>>& listeners, Value value) {
    for (size_t i = 0; i < listeners.size(); ++i)
        listeners[i](value);
}
