#pragma once

// The fill under a search match in the object lists and trees, as the
// renderer takes colours (0xBBGGRR): red 229, green 30, blue 0, drawn at
// half opacity.

#include <cstdint>

constexpr uint32_t kSearchHighlight = 0x001EE5;
constexpr float kSearchHighlightOpacity = 0.5f;
