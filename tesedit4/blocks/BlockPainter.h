#pragma once

// One block on the canvas: its body, title bar, pins, literal boxes, frames,
// add button and the first of its error texts, at a screen point and zoom.
// Texts are in font, operator headers and the add button in symbols; both
// are loaded at the size of the zoom.

#include <cstdint>

class BlockEditor;
class TFreetypeFont;

// The tint of a block: its first input's type colour (black without one),
// green for a state, and grey in place of white.
uint32_t BlockColour(const BlockEditor& block);
void PaintBlock(BlockEditor& block, float zoom, int32_t x, int32_t y, TFreetypeFont* font, TFreetypeFont* symbols);
