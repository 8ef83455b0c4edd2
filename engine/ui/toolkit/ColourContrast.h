#pragma once

// How well one colour reads on another, as the accessibility guidelines
// measure it: the ratio of the two relative luminances (each plus 0.05),
// from 1 (the same) to 21 (black on white). Colours are 0x00BBGGRR.

#include <cstdint>

// Text reads at this ratio or more.
constexpr double kReadableContrast = 4.5;

double ContrastRatio(uint32_t a, uint32_t b);
// The text colour where it reads on the background; else black or white,
// whichever reads better there.
uint32_t ReadableTextColour(uint32_t text, uint32_t background);
