#pragma once

// The skin's brightness program ("color-formula-v" of the root rule): every
// colour of the skin is taken to hue, saturation and value, the program
// computes a new value, and the colour goes back with its own alpha. One
// skin folder then serves a light and a dark theme.

#include <cstdint>
#include <string>
#include <vector>

struct ColorFormulaToken {
    int32_t value = 0; // a number token's number
    char op = 0;       // 0 for a number, else one of "()+-:<>?sv|"
};

using ColorFormula = std::vector<ColorFormulaToken>;

// Appends the tokens of the text; other characters are skipped.
void ParseColorFormula(const std::string& text, ColorFormula& program);
// The colour with its value computed by the program; channels are clamped
// to 0..255 and a missing operand counts as 0.
uint32_t ApplyColorFormula(uint32_t color, const ColorFormula& program);
