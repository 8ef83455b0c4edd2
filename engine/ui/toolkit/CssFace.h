#pragma once

// The resolved look of one widget state, built by applying declarations of
// the skin in order, and drawn by the face drawing (CssFaceDraw.cpp).

#include "ui/toolkit/CssStyle.h"
#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPictureIO;
class TShader;

struct CssGradientStop {
    uint32_t color = 0;
    float position = 0;
    bool operator==(const CssGradientStop& other) const {
        return color == other.color && position == other.position;
    }
};

struct CssFace {
    std::string fontFamily;
    double fontSize = -1.0;
    float nineRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
    std::string backgroundImage;
    bool backgroundRepeat = false;
    std::shared_ptr<TPictureIO> backgroundPicture;
    std::vector<CssGradientStop> gradientStops;
    uint32_t borderLeftColor = CssNoColor;
    uint32_t borderRightColor = CssNoColor;
    uint32_t borderBottomColor = CssNoColor;
    uint32_t borderTopColor = CssNoColor;
    int32_t left = CssNoPosition;
    int32_t right = CssNoPosition;
    int32_t bottom = CssNoPosition;
    int32_t top = CssNoPosition;
    float borderRadius = 0;
    float shadowSoftness = 0;
    int32_t shadowOffsetX = 0;
    int32_t shadowOffsetY = 0;
    uint32_t shadowColor = 0;
    float borderLeftWidth = 0;
    float borderRightWidth = 0;
    float borderBottomWidth = 0;
    float borderTopWidth = 0;
    uint32_t backgroundColor = CssNoColor;
    uint32_t color = CssNoColor;
    uint32_t textBackgroundColor = CssNoColor;
    float opacity = 1.0f;
    int32_t width = -1;
    int32_t height = -1;
    int32_t imageColor = -1;
    int32_t imageColor2 = -1;
    int32_t uppercase = 0;

    // Back to the unset look; fontFamily and nineRect stay.
    void Reset();
    // Applies a declaration of the sheet. Sizes are taken as the sheet holds
    // them, already scaled by the skin loader: scaled once more, a check
    // box's glyph would reach past the padding its label starts after.
    void Apply(const CssStyleSheet& sheet, const CssDeclaration& declaration);
    // Where a face with insets and a fixed size sits inside the parent.
    UiRect PlaceRect(const UiRect& parent) const;
    // The values that transitions compare, and nothing else.
    CssFace TransitionSnapshot() const;

    // Draws the face into the rectangle (CssFaceDraw.cpp).
    void Draw(const UiRect& rect);
    void DrawDouble(double x, double y, double w, double h);
};

// Deletes the shaders that face drawing made; a host calls it before its
// graphics back end goes (they are made again on the next draw).
void ReleaseSkinShaders();
// A built-in shader program that widgets share ("colorinterpolate.bin",
// "textured_grayscale.bin", ...), made on first use; null without a back
// end or when it does not load.
TShader* SharedToolkitShader(const char* name);

// A skin number truncated toward zero and held to the int range (NaN is 0):
// the file is outside input, and a huge number must not overflow.
int32_t CssNumberToInt(double number);

// True when the declaration has fewer values than applying it reads; such a
// declaration is skipped.
bool CssDeclarationTooShort(const CssStyleSheet& sheet, const CssDeclaration& declaration);

// top laid over base by top's alpha, each channel and the alpha.
uint32_t BlendColorOver(uint32_t base, uint32_t top);
// Each channel halved and added (remainders dropped).
uint32_t AverageColor(uint32_t a, uint32_t b);
// Each channel from × (1 − t) + to × t, truncated.
uint32_t LerpColor(uint32_t from, uint32_t to, float t);
