#pragma once

// What the last text layout produced, for tests and tools: the drawn flag of
// each laid-out character or shaped glyph and the quads' positions (8 floats
// each, layout space).

#include <cstdint>
#include <vector>

const std::vector<uint8_t>& LastTextDrawnFlags();
std::vector<float> LastTextQuadPositions();
