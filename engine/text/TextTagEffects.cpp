// What each tag writes into the shader records of the glyph groups it
// covers in one draw: colours, the hover rectangle, transitions over time
// and the running effects.

#include "text/FXTag.h"
#include "text/TextHooks.h"
#include "text/TextQueue.h"

#include "render/math/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a registered noise function the answer is 0, not a random value, so the shaking effects
// then shift their glyphs by a constant minus half the strength.
float Noise(float x, float y) {
    const auto& noise = TextHooks().noise2D;
    return noise ? noise(x, y) : 0.0f;
}

// Positions hold 8 floats a quad, x and y for each corner. Corner 0 is the left top one, so glyph
// 3 has its left edge at index 24 and its right edge, the x of corner 1, at 26.
float QuadLeft(const float* positions, int32_t glyph) {
    return positions[size_t(glyph) * 8];
}

float QuadRight(const float* positions, int32_t glyph) {
    return positions[size_t(glyph) * 8 + 2];
}

struct TMoveDirection {
    float x;
    float y;
};

// Gives the unit vector from a glyph's resting place to where its movement begins. Kinds 0 to 4
// and 5 to 9 share the same directions through the remainder, so 7 moves like 2. The fifth kind of
// each group has no fixed direction and is settled below the switch.
TMoveDirection MoveDirection(int32_t kind, int32_t unit, int32_t unitMode) {
    switch (kind % 5) {
    case 0:
        return {0, 1};
    case 1:
        return {0, -1};
    case 2:
        return {1, 0};
    case 3:
        return {-1, 0};
    default:
        break;
    }
    if (kind == 9) return {0, 0}; // SlideRandom has no direction of its own
    if (unitMode == 0) return {-1, 0};
    static const TMoveDirection kCycle[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    // Neighbouring words or letters come from different sides: units 0, 1, 2 and 3 start left,
    // above, right and below, and unit 4 starts left again.
    return kCycle[unit % 4];
}

// Turns a hue in degrees into a fully saturated colour, one sector for each 60 degrees. A hue of
// 90 gives h = 1.5, so sector 1 with f = 0.5 and the colour (0.5, 1, 0).
void HueToRgb(float hue, float& r, float& g, float& b) {
    const float h = hue >= 360.0f ? 0.0f : hue / 60.0f;
    const int32_t sector = int32_t(h);
    const float f = h - float(sector);
    switch (sector) {
    case 0:
        r = 1, g = f, b = 0;
        break;
    case 1:
        r = 1 - f, g = 1, b = 0;
        break;
    case 2:
        r = 0, g = 1, b = f;
        break;
    case 3:
        r = 0, g = 1 - f, b = 1;
        break;
    case 4:
        r = f, g = 0, b = 1;
        break;
    default:
        r = 1, g = 0, b = 1 - f;
        break;
    }
}

} // namespace

// Calls step once for each unit the tag animates in this draw: the whole range (mode 0), a word
// (mode 1) or a glyph group (mode 2). Step receives the group, the unit's number within the tag,
// its number for use within the draw, the first glyph and the glyph count. Other modes call
// nothing.
template <typename Step>
void FXTag::ForEachTagUnit(int32_t startIndex, const std::vector<int32_t>& groupIndex,
                           const std::vector<uint8_t>& drawn, Step step) {
    const TTagGlyphRange range = TagGlyphRange(*this, startIndex, drawn);
    if (!range.valid || range.count <= 0) return;
    const int32_t end = std::min(range.first + range.count, int32_t(groupIndex.size()));
    if (unitMode == 0 || unitMode == 2) {
        int32_t previous = -1;
        int32_t steps = 0;
        for (int32_t g = range.first; g < end; ++g) {
            const int32_t group = groupIndex[size_t(g)];
            // Glyphs of one group stand next to each other and share a record; a second step would
            // apply the same change to it twice.
            if (group == previous) continue;
            previous = group;
            if (unitMode == 0)
                step(group, 0, 0, range.first, end - range.first);
            else
                step(group, range.skipped + steps, steps, g, 1);
            // The skipped characters are added to the unit above, so the numbering goes on from an
            // earlier draw instead of restarting at 0.
            ++steps;
        }
        return;
    }
    if (unitMode != 1) return;
    RebuildWords();
    // The word that holds the first drawn character, and its letters before it.
    int32_t offset = range.skipped;
    size_t word = 0;
    while (word < charsPerWord.size() && offset >= charsPerWord[word])
        offset -= charsPerWord[word++];
    // With words of 4 and 3 characters holding 3 letters each, 5 skipped characters lead to word 1
    // with offset 1, so one letter is passed and two are left. If the draw starts behind a word's
    // last letter, the minimum leaves it no letters and the loop moves on.
    int32_t passedLetters = word < lettersPerWord.size() ? std::min(offset, lettersPerWord[word]) : 0;
    int32_t g = range.first;
    for (; word < lettersPerWord.size() && g < end; ++word) {
        const int32_t letters = std::min(lettersPerWord[word] - passedLetters, end - g);
        passedLetters = 0;
        if (letters <= 0) continue;
        // Only the group of the word's first letter is handed on, while first and count cover all
        // its letters here, so that a step can measure the word.
        step(groupIndex[size_t(g)], int32_t(word), int32_t(word), g, letters);
        g += letters;
    }
}

void ColorTag::Write(int32_t startIndex, int32_t, std::vector<shaderfxoptions>& records,
                     const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn, const float*,
                     float, const TPointTransform&) {
    const TTagGlyphRange range = TagGlyphRange(*this, startIndex, drawn);
    if (!range.valid) return;
    const int32_t end = std::min(range.first + range.count, int32_t(groupIndex.size()));
    int32_t previous = -1;
    for (int32_t g = range.first; g < end; ++g) {
        const int32_t group = groupIndex[size_t(g)];
        // The cast turns a negative group into a huge number, so this one comparison rejects both
        // ends of the range.
        if (group == previous || size_t(group) >= records.size()) continue;
        previous = group;
        // Red is the lowest byte: 0x0080ff gives r = 1, g = 0.502 and b = 0. The record's alpha is
        // left alone, so a transition's fade survives the colouring.
        records[size_t(group)].r = float(colour & 0xff) / 255.0f;
        records[size_t(group)].g = float((colour >> 8) & 0xff) / 255.0f;
        records[size_t(group)].b = float((colour >> 16) & 0xff) / 255.0f;
    }
}

void HoverTag::Write(int32_t startIndex, int32_t charCount, std::vector<shaderfxoptions>& records,
                     const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
                     const float* positions, float lineHeight, const TPointTransform& transform) {
    const TTagGlyphRange range = TagGlyphRange(*this, startIndex, drawn);
    // The range counts characters; only the glyphs that got quads have positions.
    const int32_t last = std::min(range.first + range.count, int32_t(groupIndex.size())) - 1;
    if (!range.valid || range.count <= 0 || last < range.first) return;
    // Under the pointer the inner tag writes its records and the rectangle stays as it was;
    // otherwise this draw only measures the rectangle and changes no record.
    if (hovered) {
        if (inner)
            inner->Write(startIndex, charCount, records, groupIndex, drawn, positions, lineHeight, transform);
        return;
    }
    const float left = positions[size_t(range.first) * 8];
    const float top = positions[size_t(range.first) * 8 + 1];
    const int32_t width = int32_t(positions[size_t(last) * 8 + 2] - left);
    // Index 5 is the y of the last glyph's third corner, its bottom. Width and height are cut to
    // whole pixels before the corner is built, so edges at 10.6 and 50.2 give a left of 10 and a
    // width of 39.
    const int32_t height = int32_t(positions[size_t(last) * 8 + 5] - top);
    wxPoint a = transform(wxPoint(int32_t(left), int32_t(top)));
    wxPoint b = transform(wxPoint(int32_t(left) + width, int32_t(top) + height));
    // When a text matrix is in force, both corners are taken back through its inverse, so the
    // rectangle is given in the coordinates from before that matrix.
    if (const float* inverse = GetTextInverseMatrix()) {
        const Vec3 ia = Matrix3TransformPoint(inverse, Vec3{float(a.x), float(a.y), 1.0f});
        const Vec3 ib = Matrix3TransformPoint(inverse, Vec3{float(b.x), float(b.y), 1.0f});
        a = wxPoint(int32_t(ia.x), int32_t(ia.y));
        b = wxPoint(int32_t(ib.x), int32_t(ib.y));
    }
    output->hoverRect = TRect(a.x, a.y, b.x - a.x, b.y - a.y);
}

void TransitionTag::Write(int32_t startIndex, int32_t, std::vector<shaderfxoptions>& records,
                          const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
                          const float* positions, float lineHeight, const TPointTransform&) {
    if (transition > 12) return;
    const float L = lineHeight;
    ForEachTagUnit(startIndex, groupIndex, drawn,
                   [&](int32_t group, int32_t unit, int32_t, int32_t first, int32_t count) {
                       if (size_t(group) >= records.size()) return;
                       shaderfxoptions& record = records[size_t(group)];
                       float e = 0;
                       if (unitMode >= 0 && unitMode <= 2) {
                           const float offset = unitMode == 0 ? 0.0f : float(unit) * stagger;
                           // Each unit starts stagger later than the one before. With elapsed 1,
                           // delay 0.2, stagger 0.1 and duration 1, unit 3 is at 0.5. A duration
                           // of 0 counts as finished, which also avoids the division.
                           e = EvaluateEasing(easing, 0, 1,
                                              duration != 0 ? (elapsed - delay - offset) / duration : 1.0f);
                       }
                       float f = 1 - e;
                       // From here e is how far the text has arrived and f how much is still
                       // missing; swapping them plays the same movement outwards.
                       if (reverse) std::swap(e, f);
                       const float left = QuadLeft(positions, first);
                       const float right = QuadRight(positions, first + count - 1);
                       if (transition <= 4) {
                           const TMoveDirection d = MoveDirection(transition, unit, unitMode);
                           // The shift shrinks from one line height to nothing: kind 0 at e = 0.25
                           // with a line height of 20 stands 15 off and has a quarter of its
                           // alpha. Adding and multiplying, rather than assigning, lets several
                           // tags work on one record.
                           record.x += d.x * f * L;
                           record.y += d.y * f * L;
                           record.a *= e;
                       } else if (transition <= 9) {
                           const TMoveDirection d = MoveDirection(transition, unit, unitMode);
                           record.x += d.x * f * L;
                           record.y += d.y * f * L;
                           record.a *= e;
                           record.smooth = 0.1f;
                           record.cut = f * d.y * L;
                           record.dirx = -d.x;
                           record.diry = -d.y;
                       } else if (transition == 10) {
                           record.a *= e;
                           // The last revealed index only grows, so each listener hears of a glyph
                           // once, however often the finished text is drawn again.
                           if (e >= 1 && startIndex + group > output->lastRevealed) {
                               output->lastRevealed = startIndex + group;
                               for (const auto& listener : TextRevealListeners())
                                   listener(output->lastRevealed);
                           }
                       } else if (transition == 11) {
                           // The cut edge travels across the unit: between 100 and 200 it stands
                           // at 125 when e is 0.25.
                           record.cut = e * right + f * left;
                           record.smooth = 0.4f;
                           record.dirx = -1;
                           record.diry = 0;
                       } else {
                           // The unit grows from nothing around the horizontal middle of its
                           // glyphs, which is why the step needs their first and last quad.
                           record.cX = (left + right) / 2;
                           record.cY = 0;
                           record.sX *= e;
                           record.sY *= e;
                       }
                   });
}

void EffectTag::Write(int32_t startIndex, int32_t, std::vector<shaderfxoptions>& records,
                      const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
                      const float* positions, float, const TPointTransform&) {
    const float T = time * timeScale;
    if (effect == 2) {
        ForEachTagUnit(
            startIndex, groupIndex, drawn,
            [&](int32_t group, int32_t unit, int32_t inDraw, int32_t first, int32_t count) {
                if (size_t(group) >= records.size()) return;
                shaderfxoptions& record = records[size_t(group)];
                // Words count from the start of the tag and letters from the start of the draw; a
                // tag animated as a whole has no phase and pulses in step.
                const float phase = unitMode == 1 ? float(unit) : unitMode == 2 ? float(inDraw) : 0.0f;
                const float v = std::sin(T + phase) * xStrength;
                record.sX += v;
                record.sY += v;
                record.cX = (QuadLeft(positions, first) + QuadRight(positions, first + count - 1)) / 2;
                record.cY = 0;
            });
        return;
    }
    const TTagGlyphRange range = TagGlyphRange(*this, startIndex, drawn);
    if (!range.valid) return;
    const int32_t end = std::min(range.first + range.count, int32_t(groupIndex.size()));
    for (int32_t g = range.first; g < end; ++g) {
        const int32_t group = groupIndex[size_t(g)];
        if (size_t(group) >= records.size()) continue;
        shaderfxoptions& record = records[size_t(group)];
        // The glyph's place within the tag, not within the draw: after 5 skipped characters the
        // third glyph gets 7, so noise and rainbow carry on over a line break.
        const float k = float(range.skipped + g - range.first);
        if (effect == 0) {
            // Taking off half the strength centres the movement: a noise value of 0.5 leaves the
            // glyph unturned.
            record.rZ += Noise(k, T) * xStrength - xStrength * 0.5f;
        } else if (effect == 1) {
            record.x += Noise(k, T) * xStrength - xStrength * 0.5f;
            // Sampling one step further along gives the vertical shift a value of its own, so that
            // the glyph does not move only along a diagonal.
            record.y += Noise(k + 1, T) * yStrength - yStrength * 0.5f;
        } else if (effect == 3) {
            float turns = waveLength != 0 ? k / waveLength + T : T;
            if (!std::isfinite(turns)) turns = 0;
            // Only the fraction of the turns counts, so 2.25 turns give a hue of 90, and negative
            // turns wrap upwards. Rounding can bring the fraction to a full 1, and HueToRgb treats
            // the resulting 360 as 0.
            HueToRgb((turns - std::floor(turns)) * 360.0f, record.r, record.g, record.b);
        }
    }
}
