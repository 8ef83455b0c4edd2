#pragma once

// Texts that wait and reach the device together. While a TextRunScope is
// open, a plain sub-pixel text (no shadow, effects, colour regions or
// transform) is laid out and kept instead of drawn; when the scope closes the
// kept texts are drawn by style, all texts with the same atlas, colours,
// opacity and projection as one upload and one draw (as long as the staging
// buffer holds them), the styles in the order they first came. Every quad
// lands where its own draw would have put it (the text's whole-pixel origin
// added on the processor instead of in the shader), so the pixels are the
// same as long as no kept text overlaps another one or anything the owner
// draws in between: the owner of the scope answers for that.

#include <cstdint>
#include <string>
#include <vector>

class TFreetypeFont;

class TextRunScope {
public:
    // A scope opened inside another one adds to the outer one.
    TextRunScope();
    // Draws what was kept.
    ~TextRunScope();
    TextRunScope(const TextRunScope&) = delete;
    TextRunScope& operator=(const TextRunScope&) = delete;

private:
    bool m_outer;
};

bool TextRunCollecting();

// Whether a plain text of the font (no colour regions, no transform) waits
// in the open run instead of drawing at once.
bool TextRunKeeps(const TFreetypeFont& font);

// Left, top, right and bottom of the quads the text would draw at (x, y);
// false when it draws none.
bool TextQuadBox(TFreetypeFont& font, float x, float y, const std::string& text, float box[4]);

// For the text drawing code: keeps a laid-out text of the font, its quads'
// positions (8 floats each, relative to the origin) and atlas coordinates,
// in the open run; origin is the text's left and baseline.
void KeepInTextRun(TFreetypeFont& font, float originX, float originY, const float* positions, const float* uvs,
                   int32_t quads);
