#pragma once

// Text colours as the text shaders take them: premultiplied, 0 to 1.

#include "render/backend/TShader.h"

#include <cstdint>

struct TRgba {
    float r, g, b, a;
    bool operator==(const TRgba&) const = default;
};

// colour is 0x00BBGGRR.
inline TRgba Premultiplied(uint32_t colour, float alpha) {
    return {float(colour & 0xff) / 255.0f * alpha, float((colour >> 8) & 0xff) / 255.0f * alpha,
            float((colour >> 16) & 0xff) / 255.0f * alpha, alpha};
}

inline void SetColour(TShader& shader, const char* name, const TRgba& c) {
    shader.SetVec4(name, c.r, c.g, c.b, c.a);
}
