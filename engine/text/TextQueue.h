#pragma once

// Multi-resolution text: while it is on, TrueType draws are recorded during
// the frame and drawn after the frame has been composed into the window, each
// with a copy of its font loaded at the window's scale, so glyphs are
// rasterised at the size at which they appear. The scaled copies are kept in
// a cache and released after 500 flushes without use.

#include "platform/wxString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FXTag;
class TCFont;

struct QueuedText {
    bool useMatrix = false;
    int32_t colour = -1;
    float alpha = 1.0f;
    float scale = 1.0f;
    float anchorX = 0;
    float anchorY = 0;
    // The queue keeps its own copies: a caller's lines or tags need not
    // outlive the draw call.
    std::vector<wxString> lines;
    bool hasLines = false;
    std::vector<int32_t> lineStarts;
    std::vector<std::unique_ptr<FXTag>> tags;
    int32_t alignment = 0;
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    TCFont* font = nullptr;
    int32_t lineIndex = -1;
    wxString text;
    std::vector<std::pair<float, float>> positions;
    std::vector<std::vector<int32_t>> advances;
};

// The recorded draws of this frame, in order.
std::vector<QueuedText>& TextQueue();
// Draws and empties the queue, then ages the scaled fonts.
void FlushTextQueue();
// While a record is drawn: the inverse of its screen matrix; otherwise null.
const float* GetTextInverseMatrix();
// Removes the queued draws of a font that goes away.
void ForgetQueuedFont(const TCFont* font);

// The scaled fonts: for tests and shut-down.
size_t ScaledFontCount();
bool HasScaledFont(const std::string& key);
void ClearScaledFonts();
