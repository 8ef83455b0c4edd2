#pragma once

// The built-in rows of the block palette (the blocks that come from no
// script class) and which of them a palette opened from a pin offers: the
// new block must take the pin's value or exec flow (opened from an output)
// or deliver it (opened from an input). The search text keeps the rows whose
// text holds it, letter case ignored.

#include <cstdint>
#include <string>
#include <vector>

struct PaletteRow {
    const char* text;
    const char* group; // "" directly under "Control Blocks"
    int32_t kind;
    bool execIn;
    bool execOut;
};

struct PalettePinFilter {
    bool active = false;
    uint8_t typeKind = 0; // the pin's type kind
    bool fromOutput = false;
};

// All 29 rows in the palette's order.
const std::vector<PaletteRow>& PaletteBuiltInRows();
bool PaletteAdmits(const PaletteRow& row, const PalettePinFilter& filter);
// The rows shown for the filter and search text, in table order.
std::vector<const PaletteRow*> PaletteRowsFor(const PalettePinFilter& filter, const std::string& search);
