/*
 * Turns packed colours into relative luminance and compares them, so that text can fall back to
 * black or white where its own colour reads badly.
 */
#include "ui/toolkit/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Masks to the low byte, so Luminance can pass the colour shifted by 0, 8 or 16 bits.
double Linear(uint32_t channel) {
    const double c = double(channel & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t colour) {
    return 0.2126 * Linear(colour) + 0.7152 * Linear(colour >> 8) + 0.0722 * Linear(colour >> 16);
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableTextColour(uint32_t text, uint32_t background) {
    if (ContrastRatio(text, background) >= kReadableContrast) return text & 0xFFFFFF;
    constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
    return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}
